// UDP capture when its listener thread or its socket cannot be had.
#include <gtest/gtest.h>

#include "tests/capture/CaptureFaults.h"
#include "tests/capture/FrameCollector.h"
#include "tests/capture/LoopbackSocket.h"

namespace {

TEST(UdpCaptureFaults, AStartWhoseThreadOrSocketFailsReturnsZeroAndTheNextWorks) {
  const uint16_t port = FreeUdpPort();
  ASSERT_NE(port, 0);
  for (const FaultSite site : {FaultSite::ThreadCreation, FaultSite::SocketOpen}) {
    SCOPED_TRACE(static_cast<int>(site));
    ExpectEachFailureFailsTheStartCleanly(
        site, [&] { return _StartEventCapture(0, 0, port, &CollectUdpPayload, 1); });
  }
}

}  // namespace
