/*
 * Runs the serial listener: the thread opens and configures the port, reports the outcome to the
 * waiting start, then alternates between reading a frame and delivering it. The run flag is tested
 * in both the thread's loop and the frame read, so a stop also ends a read in progress.
 */
#include "capture/SerialCapture.h"

#include "capture/EventCapture.h"
#include "capture/EventFrame.h"
#include "platform/ThreadInfo.h"

namespace {
constexpr uint32_t kDefaultBaud = 115200;
}  // namespace

bool ConfigureCommPort(SerialPort& port, uint32_t baud) {
  return port.Configure(baud == 0 ? kDefaultBaud : baud);
}

uint32_t ReadCommFrame(SerialPort& port, uint8_t* buffer, const std::atomic<uint32_t>& running) {
  if (buffer == nullptr) return 0;
  uint32_t start = TickCount();
  uint32_t wanted = kSerialEventFrameBytes;
  uint32_t got = 0;
  while (wanted > 0 && running.load() != 0) {
    // The limit counts from the last byte, not from the frame's start: bytes 200 ms apart still
    // build a frame.
    if (TickCount() - start >= kFramePauseMs) break;
    const int32_t n = port.Read(buffer + got, wanted);
    if (n < 0) break;
    // Keeps got within the buffer and wanted from wrapping below zero, whatever count the port
    // returns.
    const uint32_t count = static_cast<uint32_t>(n) > wanted ? wanted : static_cast<uint32_t>(n);
    got += count;
    wanted -= count;
    if (count > 0) start = TickCount();
  }
  return got;
}

uint32_t SerialCaptureThread(void* parameter) {
  EventCaptureState& state = *static_cast<EventCaptureState*>(parameter);
  SerialPort port;
  if (!port.Open(state.serialPort)) {
    ReportListenerSetUp(state, false);
    return 0;
  }
  port.Purge();
  port.SetRts(true);
  port.SetDtr(false);
  if (!ConfigureCommPort(port, state.serialBaud)) {
    port.SetRts(false);
    // The port is closed before the failure is reported, so the waiting start does not return
    // while it is still held.
    port.Close();
    ReportListenerSetUp(state, false);
    return 0;
  }
  port.SetReadTimeout(kSerialReadTimeoutMs);
  ReportListenerSetUp(state, true);
  // One buffer for every frame, handed to the callback in place: no allocation per frame.
  uint8_t frame[kSerialEventFrameBytes];
  while (state.captureRunning.load() != 0) {
    const uint32_t n = ReadCommFrame(port, frame, state.captureRunning);
    // A short read is dropped without resynchronisation: the next read starts with whatever
    // byte comes next.
    if (n == kSerialEventFrameBytes) DeliverEventFrame(state, frame, n);
  }
  port.SetRts(false);
  port.Close();
  return 1;
}
