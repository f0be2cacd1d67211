#include "capture/UdpCapture.h"

#include "capture/EventCapture.h"
#include "capture/EventFrame.h"
#include "platform/UdpSocket.h"

namespace {
// How often the listener looks at the run flag on a quiet socket.
constexpr uint32_t kPollMs = 200;
// The buffers of one batch: 32 KB on the listener's stack.
constexpr size_t kUdpBatchBytes = kUdpBatchMax * kUdpEventFrameMaxBytes;
}  // namespace

uint32_t UdpCaptureThread(void* parameter) {
  EventCaptureState& state = *static_cast<EventCaptureState*>(parameter);
  UdpSocket socket;
  if (!socket.Open(state.udpPort)) {
    ReportListenerSetUp(state, false);
    return 0;
  }
  ReportListenerSetUp(state, true);
  // One buffer for each datagram of a batch, handed to the callback in place: no allocation per
  // frame. The frames of a batch are delivered one call each, in the order they came.
  uint8_t datagrams[kUdpBatchBytes];
  UdpDatagram received[kUdpBatchMax];
  while (state.captureRunning.load() != 0) {
    const size_t n =
        socket.ReceiveBatch(datagrams, kUdpEventFrameMaxBytes, kUdpBatchMax, kPollMs, received);
    for (size_t i = 0; i < n && state.captureRunning.load() != 0; ++i) {
      if (received[i].length < 0) continue;
      if (state.udpSenderAddress != 0 && received[i].sender != state.udpSenderAddress) continue;
      DeliverEventFrame(state, datagrams + i * kUdpEventFrameMaxBytes,
                        static_cast<size_t>(received[i].length));
    }
  }
  socket.Close();
  return 1;
}
