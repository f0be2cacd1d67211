// The serial listener: frames of exactly 518 bytes, each read with a 300 ms limit between bytes.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/SerialPort.h"

// A pause this long between two bytes ends a frame read.
constexpr uint32_t kFramePauseMs = 300;
// Each read of the port waits at most this long, so a cleared run flag is seen at once.
constexpr uint32_t kSerialReadTimeoutMs = 20;

// Opens serialPort, configures it and delivers every whole frame until the run flag is cleared:
// 1, or 0 when the port cannot be opened or configured. The parameter is the EventCaptureState.
uint32_t SerialCaptureThread(void* parameter);

// 8 data bits, no parity, one stop bit, no flow control, at baud (0 meaning 115200); false when
// the port refuses the settings.
bool ConfigureCommPort(SerialPort& port, uint32_t baud);

// Reads up to one frame into buffer (518 bytes): stops when the frame is whole, when no byte came
// for 300 ms, when the port fails, or when running is cleared. The number of bytes read.
uint32_t ReadCommFrame(SerialPort& port, uint8_t* buffer, const std::atomic<uint32_t>& running);
