#include "capture/EventCapture.h"

#include <chrono>
#include <cstring>

#include "capture/EventFrame.h"
#include "capture/SerialCapture.h"
#include "capture/UdpCapture.h"

EventCaptureState eventCaptureState;

namespace {

// The IPv4 address a, in host byte order, as the bytes of network order hold it.
uint32_t NetworkByteOrder(uint32_t a) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(a >> 16),
                            static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a)};
  uint32_t network;
  std::memcpy(&network, bytes, sizeof network);
  return network;
}

// Gives back the handle of a listener that has ended; false while it still runs.
bool ReapEndedListener(EventCaptureState& state, uint32_t waitMs) {
  if (state.captureThread == nullptr) return true;
  if (!WaitForThreadEnd(state.captureThread, waitMs)) return false;
  ReleaseThread(state.captureThread);
  state.captureThread = nullptr;
  return true;
}

}  // namespace

int32_t BeginEventCapture(uint32_t mode, uint32_t a, uint32_t b, EventCaptureCallback callback,
                          uint32_t userValue) {
  EventCaptureState& state = eventCaptureState;
  if (state.captureRunning.load() != 0 || mode > 1) return 0;
  // A listener of the last capture that was still in the host's callback when its stop gave up
  // waiting holds its socket or port until it ends.
  if (!ReapEndedListener(state, 0)) return 0;

  state.captureCallback = callback;
  state.captureMode = mode;
  state.captureUserParam = userValue;
  ThreadEntry listener = nullptr;
  if (mode == 0) {
    state.udpSenderAddress = NetworkByteOrder(a);
    state.udpPort = static_cast<uint16_t>(b);
    listener = &UdpCaptureThread;
  } else {
    state.serialPort = a;
    state.serialBaud = b;
    listener = &SerialCaptureThread;
  }
  state.listenerReport.Reset();
  state.captureRunning.store(1);

  state.captureThread = CreateSuspendedThread(listener, &state, true);
  if (state.captureThread == nullptr || !ResumeSuspendedThread(state.captureThread)) {
    EndEventCapture();
    return 0;
  }
  if (state.listenerReport.Wait(kListenerReportWaitMs) == ListenerSetUp::kReady) return 1;
  // Set-up failed, or has not finished in time: the listener sees the cleared run flag as soon
  // as it is set up, and closes what it opened.
  EndEventCapture();
  return 0;
}

void EndEventCapture() {
  EventCaptureState& state = eventCaptureState;
  state.captureRunning.store(0);
  if (state.captureThread == nullptr || IsCurrentThread(state.captureThread)) return;
  // A listener still in the host's callback when the wait runs out is never terminated: it
  // finishes, closes its socket or port and ends; the next start gives its handle back.
  ReapEndedListener(state, kListenerEndWaitMs);
}

void StopEventCaptureAtUnload() {
  EndEventCapture();
  // An unload that runs on the listener's own thread (it released the last reference to the
  // library as it ended) leaves no later start to give the handle back.
  EventCaptureState& state = eventCaptureState;
  if (state.captureThread != nullptr && IsCurrentThread(state.captureThread)) {
    ReleaseThread(state.captureThread);
    state.captureThread = nullptr;
  }
}

void ReportListenerSetUp(EventCaptureState& state, bool ready) {
  state.listenerReport.Report(ready ? ListenerSetUp::kReady : ListenerSetUp::kFailed);
}

bool CaptureHoldsSerialPort(uint32_t port) {
  const EventCaptureState& state = eventCaptureState;
  return state.captureRunning.load() != 0 && state.captureMode == 1 && state.serialPort == port;
}

void ListenerReport::Reset() {
  std::lock_guard<std::mutex> lock(lock_);
  outcome_ = ListenerSetUp::kPending;
}

void ListenerReport::Report(ListenerSetUp outcome) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    outcome_ = outcome;
  }
  reported_.notify_all();
}

ListenerSetUp ListenerReport::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(lock_);
  reported_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                     [this] { return outcome_ != ListenerSetUp::kPending; });
  return outcome_;
}

void DeliverEventFrame(const EventCaptureState& state, uint8_t* frame, size_t n) {
  if (!IsValidEventFrame(frame, n)) return;
  frame[n - 2] = 0;
  if (state.captureCallback != nullptr)
    state.captureCallback(state.captureUserParam, frame + kEventFramePayloadOffset);
}
