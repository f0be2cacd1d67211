// Serial capture when its listener thread or its port cannot be had, on a null-modem line.
#include <gtest/gtest.h>

#include "tests/capture/CaptureFaults.h"
#include "tests/capture/FrameCollector.h"
#include "tests/support/NullModem.h"

namespace {

constexpr uint32_t kPort = 14;

TEST(SerialCaptureFaults, AStartWhoseThreadOrPortFailsReturnsZeroAndTheNextWorks) {
  NullModem line(kPort);
  ASSERT_TRUE(line.ok()) << line.error();
  for (const FaultSite site : {FaultSite::ThreadCreation, FaultSite::SerialPortOpen}) {
    SCOPED_TRACE(static_cast<int>(site));
    ExpectEachFailureFailsTheStartCleanly(
        site, [] { return _StartEventCapture(1, kPort, 0, &CollectSerialPayload, 1); });
    EXPECT_TRUE(line.LibrarySideFree());
  }
}

}  // namespace
