// The fixture of the logs' end-to-end tests: terminals simulated over loopback TCP, connected
// through the exports as a host connects them.
#pragma once

#include <cstdint>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"

class LogsOverTcp : public HostOverLoopback {
 protected:
  static ContextRef Context(uint32_t machine) { return Registry()->FindDeviceContext(machine); }
};

// The date and time outputs of a fetch for a DeviceTime, the year in full.
struct When {
  int32_t year, month, day, hour, minute, second;
};
When WhenOf(uint32_t time);
