// The fixture of the logs' end-to-end tests: terminals simulated over loopback TCP, connected
// through the exports as a host connects them.
#pragma once

#include <cstdint>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"

class LogsOverTcp : public OverLoopback {
 protected:
  void TearDown() override {
    _DisconnectAll();
    OverLoopback::TearDown();
  }

  // Starts a terminal and connects `machine` to it; the test stops at once when it cannot.
  TerminalSimulator& Connected(uint32_t machine, const TerminalConfig& config) {
    TerminalSimulator& terminal = StartTerminal(config);
    Bstr address("127.0.0.1");
    EXPECT_EQ(_ConnectTcpip(machine, &address, terminal.Port(), 0), 1);
    EXPECT_EQ(LastError(machine), 0u);
    return terminal;
  }

  static uint32_t LastError(uint32_t machine) {
    uint32_t code = 99;
    _GetLastError(machine, &code);
    return code;
  }

  static ContextRef Context(uint32_t machine) { return Registry()->FindDeviceContext(machine); }
};

// The date and time outputs of a fetch for a DeviceTime, the year in full.
struct When {
  int32_t year, month, day, hour, minute, second;
};
When WhenOf(uint32_t time);
