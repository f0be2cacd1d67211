#include "capture/UdpCapture.h"

#include "capture/EventCapture.h"
#include "capture/EventFrame.h"
#include "platform/UdpSocket.h"

namespace {
// How often the listener looks at the run flag on a quiet socket.
constexpr uint32_t kPollMs = 200;
}  // namespace

uint32_t UdpCaptureThread(void* parameter) {
  EventCaptureState& state = *static_cast<EventCaptureState*>(parameter);
  UdpSocket socket;
  if (!socket.Open(state.udpPort)) {
    ReportListenerSetUp(state, false);
    return 0;
  }
  ReportListenerSetUp(state, true);
  // One buffer for every datagram, handed to the callback in place: no allocation per frame.
  uint8_t datagram[kUdpEventFrameMaxBytes];
  while (state.captureRunning.load() != 0) {
    uint32_t sender = 0;
    const int32_t n = socket.Receive(datagram, sizeof datagram, kPollMs, &sender);
    if (n < 0) continue;
    if (state.udpSenderAddress != 0 && sender != state.udpSenderAddress) continue;
    DeliverEventFrame(state, datagram, static_cast<size_t>(n));
  }
  socket.Close();
  return 1;
}
