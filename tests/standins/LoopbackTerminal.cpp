/*
 * Supplies the fixture steps that connect simulated terminals through the exported calls, and
 * finds a free port.
 */
#include "tests/standins/LoopbackTerminal.h"

#include "ORVEXDLL.h"
#include "standins/channel/LinkChannel.h"
#include "tests/support/HostStrings.h"

uint16_t UnusedLoopbackPort() {
  std::unique_ptr<LinkListener> listener = ListenTcpLoopback(0);
  // Yields 0 when no listener could be made.
  return listener ? listener->Port() : 0;
}

void HostOverLoopback::TearDown() {
  // Disconnects while the simulators still run; the base class destroys them afterwards.
  _DisconnectAll();
  OverLoopback::TearDown();
}

void HostOverLoopback::Connect(uint32_t machine, const TerminalSimulator& terminal) {
  Bstr address("127.0.0.1");
  ASSERT_EQ(_ConnectTcpip(machine, &address, terminal.Port(), 0), 1);
  ASSERT_EQ(LastError(machine), 0u);
}

TerminalSimulator& HostOverLoopback::Connected(uint32_t machine, const TerminalConfig& config) {
  TerminalSimulator& terminal = StartTerminal(config);
  Connect(machine, terminal);
  return terminal;
}
