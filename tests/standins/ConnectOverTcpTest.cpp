// The library's connect and probe over loopback TCP against the terminal simulator.
#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LastError.h"

namespace {

// Runs the library's connect, probe, disconnect and progress callback against simulated terminals
// on 127.0.0.1. Each test starts a terminal, connects it under a machine number, and then reads
// back the registered context, the firmware version or the last error. Tests that talk to the link
// directly call LinkSelectMachine first, since the send and receive calls take no machine number.
class ConnectOverTcp : public OverLoopback {
 protected:
  void TearDown() override {
    _DisconnectAll();
    ClearDebugMessages();
    // The base teardown comes last, after the library has dropped its links.
    OverLoopback::TearDown();
  }
};

TEST_F(ConnectOverTcp, ConnectProbesFamilyAndVersionAsConfigured) {
  struct Case {
    uint32_t family, version;
  };
  const Case cases[] = {{3, 0x11}, {8, 0x0412}, {12, 5}, {11, 2}};
  uint32_t machine = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    TerminalSimulator& terminal = StartTerminal({.family = c.family, .version = c.version});
    Bstr address("127.0.0.1");
    ASSERT_EQ(_ConnectTcpip(machine, &address, terminal.Port(), 0), 1);
    ContextRef context = Registry()->FindDeviceContext(machine);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->family, c.family);
    EXPECT_EQ(_GetInternalFwVer(machine), c.version);
    EXPECT_EQ(LastError(machine), 0u);
    // A new number for each case leaves the earlier links open, which the second half of the test
    // needs.
    ++machine;
  }
  // Each number kept its own link: probe the first again through its context.
  ContextRef first = Registry()->FindDeviceContext(1);
  ASSERT_NE(first, nullptr);
  first->family = 0;
  LinkSelectMachine(1);
  uint32_t status = 0;
  uint32_t word = 0;
  ASSERT_EQ(LinkSendCommand(82, 1, 0, 5000), 1);
  ASSERT_EQ(LinkReceiveReply(&status, &word, 5000), 1);
  // The upper half, 0x0011, is the version given to the first terminal; the others were given
  // 0x0412, 5 and 2, so an answer from the wrong link would show.
  EXPECT_EQ(word, 0x00112960u);
}

TEST_F(ConnectOverTcp, ConnectWhereNothingListensRegistersNothing) {
  Bstr address("127.0.0.1");
  EXPECT_EQ(_ConnectTcpip(4, &address, UnusedLoopbackPort(), 0), 0);
  EXPECT_EQ(Registry()->FindDeviceContext(4), nullptr);
  EXPECT_EQ(LastError(4), 5u);
}

TEST_F(ConnectOverTcp, DisconnectClosesTheLinkAndTheNumberConnectsAgain) {
  TerminalSimulator& terminal = StartTerminal({.family = 8, .version = 1});
  Bstr address("127.0.0.1");
  ASSERT_EQ(_ConnectTcpip(2, &address, terminal.Port(), 0), 1);
  _Disconnect(2);
  LinkSelectMachine(2);
  EXPECT_EQ(LinkSendCommand(82, 1, 0, 5000), 0) << "the link outlived its disconnect";
  ASSERT_EQ(_ConnectTcpip(2, &address, terminal.Port(), 0), 1);
  EXPECT_EQ(Registry()->FindDeviceContext(2)->family, 8u);
  // Two accepts for two connects: the refused send in between did not open a connection of its
  // own.
  EXPECT_EQ(terminal.Accepted(), 2u);
}

// The callback is a plain function that can capture nothing, so its count lives here and the test
// resets it before use.
uint32_t calls = 0;
void ORVEX_STDCALL CountCalls(uint32_t, uint32_t, uint32_t) {
  ++calls;
}

TEST_F(ConnectOverTcp, TranseiveCallbackGivenToTheLibraryReachesTheLink) {
  calls = 0;
  TerminalSimulator& terminal = StartTerminal({.family = 3, .records = 10});
  Bstr address("127.0.0.1");
  ASSERT_EQ(_ConnectTcpip(3, &address, terminal.Port(), 0), 1);
  EXPECT_EQ(_SetTranseiveCallback(CountCalls, 5), 1);
  // A bulk block on the selected link moves with progress.
  uint8_t start[4] = {1, 0, 0, 0};
  uint32_t status = 0;
  uint32_t n = 0;
  LinkSelectMachine(3);
  ASSERT_TRUE(LinkSendCommand(263, 1, 10, 5000) && LinkSendData(start, 4) &&
              LinkReceiveReply(&status, &n, 5000));
  // Ten records of nine bytes make the 90 bytes, which are reported in a single progress call.
  std::vector<uint8_t> records(90);
  ASSERT_EQ(LinkReceiveBulk(records.data(), 90, 5000), 1);
  EXPECT_EQ(calls, 1u);
}

}  // namespace
