// A serial connect refuses the port that event capture holds. The core does not reach into the
// capture subsystem: it asks this one question, which the library wires to capture at load.
#pragma once

#include <cstdint>

using CapturedSerialPortQuery = bool (*)(uint32_t port);

// Sets the question's answerer (null: no port is held).
void SetCapturedSerialPortQuery(CapturedSerialPortQuery query);

// True when event capture holds COM port `port`.
bool IsSerialPortCaptured(uint32_t port);
