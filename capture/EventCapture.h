// Event capture: one listener thread that receives the frames terminals push over UDP or a
// serial line and hands each payload to the host's callback.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/CallingConvention.h"

extern "C" typedef void(ORVEX_STDCALL* EventCaptureCallback)(uint32_t userValue,
                                                             const uint8_t* payload);

// The one process-wide capture state, zero at load.
struct EventCaptureState {
  std::atomic<uint32_t> captureRunning{0};
  uint32_t udpSenderAddress = 0;  // network byte order; 0 accepts any sender
  uint16_t udpPort = 0;
  uint32_t serialPort = 0;
  uint32_t serialBaud = 0;
  uint32_t captureMode = 0;  // 0 = UDP, 1 = serial
  EventCaptureCallback captureCallback = nullptr;
  uint32_t captureUserParam = 0;
};

extern EventCaptureState eventCaptureState;

// Stops a capture that still runs when the library is unloaded.
void StopEventCaptureAtUnload();
