// Event capture: one listener thread that receives the frames terminals push over UDP or a
// serial line and hands each payload to the host's callback.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "ORVEXDLL.h"
#include "core/RelaxedValue.h"
#include "platform/Thread.h"

// What a listener reports once it has tried to set up its socket or port.
enum class ListenerSetUp : uint32_t { kPending = 0, kReady = 1, kFailed = 2 };

// The listener's one report to the start that waits for it.
class ListenerReport {
 public:
  void Reset();
  void Report(ListenerSetUp outcome);
  // The report, waiting at most timeoutMs for it: kPending when none came in time.
  ListenerSetUp Wait(uint32_t timeoutMs);

 private:
  std::mutex lock_;
  std::condition_variable reported_;
  ListenerSetUp outcome_ = ListenerSetUp::kPending;
};

// The one process-wide capture state, zero at load; also the listener's parameter. The settings
// are written before the listener is resumed and not changed while it runs. The mode and the
// serial port are also read by serial connects on other threads.
struct EventCaptureState {
  std::atomic<uint32_t> captureRunning{0};  // non-zero while a listener is to run
  ThreadHandle* captureThread = nullptr;
  uint32_t udpSenderAddress = 0;  // network byte order; 0 accepts any sender
  uint16_t udpPort = 0;
  RelaxedValue<uint32_t> serialPort{0};
  uint32_t serialBaud = 0;                // 0 means 115200
  RelaxedValue<uint32_t> captureMode{0};  // 0 = UDP, 1 = serial
  EventCaptureCallback captureCallback = nullptr;
  uint32_t captureUserParam = 0;
  ListenerReport listenerReport;
};

extern EventCaptureState eventCaptureState;

// How long a start waits for its listener to report, and a stop for its listener to end.
constexpr uint32_t kListenerReportWaitMs = 3000;
constexpr uint32_t kListenerEndWaitMs = 1000;

// Stores the settings and starts the listener: 1 once it reports its socket or port ready; 0 when
// a capture runs, the mode is neither 0 (UDP) nor 1 (serial), or the listener cannot start.
int32_t BeginEventCapture(uint32_t mode, uint32_t a, uint32_t b, EventCaptureCallback callback,
                          uint32_t userValue);

// Clears the run flag and waits for the listener to end. On the listener's own thread (from the
// callback) it returns at once; the listener ends after the callback returns.
void EndEventCapture();

// True while a serial capture runs on COM port `port` (a serial connect refuses that port).
bool CaptureHoldsSerialPort(uint32_t port);

// Stops a capture that still runs when the library is unloaded.
void StopEventCaptureAtUnload();

// Called by a listener once: its socket or port is ready, or its set-up failed.
void ReportListenerSetUp(EventCaptureState& state, bool ready);

// Checks the n bytes received and hands a whole frame's payload, followed by a 0 byte written
// over the sum, to the host's callback.
void DeliverEventFrame(const EventCaptureState& state, uint8_t* frame, size_t n);
