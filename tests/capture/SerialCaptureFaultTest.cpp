// Serial capture when its listener thread or its port cannot be had, on a pseudo-terminal.
#include <gtest/gtest.h>

#include "tests/capture/CaptureFaults.h"
#include "tests/capture/FrameCollector.h"
#include "tests/capture/PseudoTerminal.h"

namespace {

constexpr uint32_t kPort = 8;

TEST(SerialCaptureFaults, AStartWhoseThreadOrPortFailsReturnsZeroAndTheNextWorks) {
  PseudoTerminal line(kPort);
  ASSERT_TRUE(line.ok());
  for (const FaultSite site : {FaultSite::ThreadCreation, FaultSite::SerialPortOpen}) {
    SCOPED_TRACE(static_cast<int>(site));
    ExpectEachFailureFailsTheStartCleanly(
        site, [] { return _StartEventCapture(1, kPort, 0, &CollectSerialPayload, 1); });
    EXPECT_TRUE(line.TerminalSideFree());
  }
}

}  // namespace
