/*
 * Drives the connect and disconnect exports against a scripted link and checks what stays in the
 * device registry. A typical test installs the expected link calls, calls the export, then checks
 * that the script was used up before it looks at the context, the last error or the debug text.
 * The script, the registry, the debug messages and the capture state are shared between tests, so
 * they have to be put back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "core/CaptureBusyFlag.h"
#include "core/Connection.h"
#include "core/DeviceRegistry.h"
#include "core/FamilyProbe.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LastError.h"
#include "tests/support/LinkScript.h"
#include "tests/support/ResourceFaults.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Connect over TCP with the probe answering `word`.
LinkScript TcpConnect(uint32_t machine, uint32_t word) {
  LinkScript s;
  s.Select(machine).Close().OpenTcp(kLoopback, 5005, 0).Probe(word);
  return s;
}

class Connections : public testing::Test {
 protected:
  void TearDown() override {
    LinkScript().Install();
    // Whatever a test left registered goes without link calls that the script would refuse.
    Registry()->Clear();
    // Tests compare the whole message list, so text left by one would fail the next.
    ClearDebugMessages();
  }
  // The ASSERT lines leave this helper but not the test that called it, so a caller goes on after
  // a failed connect.
  void Connect(uint32_t machine, uint32_t word) {
    TcpConnect(machine, word).Install();
    Bstr address("127.0.0.1");
    ASSERT_EQ(_ConnectTcpip(machine, &address, 5005, 0), 1);
    ASSERT_EQ(ScriptMismatch(), "");
  }
};

// The low 16 bits pick the family and the version comes from the high half: 0x00112960 gives
// family 3, version 0x11. Where the low half is 2910, bits 16 to 23 also count: 0x0A012910 has 01
// there and gives family 7 with the top byte, 10, as version, while 0x00002910 gives family 5.
TEST_F(Connections, ProbeTableSetsFamilyAndVersion) {
  struct Case {
    uint32_t word;
    uint32_t family;
    uint32_t version;
  };
  const Case cases[] = {
      {0x00112960, 3, 0x11},  {0x0A012910, 7, 10}, {0x00012910, 7, 0},      {0x00002910, 5, 0},
      {0x00012912, 0, 0},     {0x0501FACE, 12, 5}, {0x04123600, 8, 0x0412}, {0x00070100, 2, 7},
      {0x00022966, 13, 2},    {0x00032962, 4, 3},  {0x00002912, 6, 0},      {0x00091005, 9, 9},
      {0x0001A300, 10, 1},    {0x0002A500, 11, 2}, {0x12345678, 0, 0},      {0xFFFF2960, 3, 0xFFFF},
      {0xFF01FACE, 12, 0xFF}, {0x00000000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    DeviceContext context(1);
    ApplyIdentificationWord(context, c.word);
    EXPECT_EQ(context.family, c.family);
    EXPECT_EQ(context.version, c.version);
  }
}

TEST_F(Connections, TcpConnectProbesAndWritesTheDebugText) {
  Connect(4, 0x00112960);
  EXPECT_SCRIPT_DONE();
  ContextRef context = Registry()->FindDeviceContext(4);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->family, 3u);
  EXPECT_EQ(context->version, 0x11u);
  EXPECT_EQ(context->connectedMachine, 4u);
  EXPECT_EQ(LastError(4), 0u);
  EXPECT_EQ(_GetInternalFwVer(4), 0x11u);
  // The version is printed in hexadecimal: 0x11 appears as 11, not 17.
  EXPECT_EQ(DebugMessages(), std::vector<std::string>{"ORVEX: type = 3, version = 11"});
}

TEST_F(Connections, TcpAddressTextIsParsedIntoTheLinkArgument) {
  LinkScript s;
  // 192, 168, 1 and 201 are 0xC0, 0xA8, 0x01 and 0xC9, so the first group lands in the highest
  // byte.
  s.Select(2).Close().OpenTcp(0xC0A801C9, 4370, 77).Probe(0);
  s.Install();
  Bstr address("192.168.1.201");
  EXPECT_EQ(_ConnectTcpip(2, &address, 4370, 77), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(DebugMessages(), std::vector<std::string>{"ORVEX: type = 0, version = 0"});
}

TEST_F(Connections, TcpConnectKeepsTheContextWhenTheProbeFails) {
  const LinkScript script = TcpConnect(6, 0x00112960);
  ForEachLinkFault(
      script,
      [&] {
        // A number that is already registered is refused, so each round must start with an empty
        // registry.
        Registry()->Clear();
        Bstr address("127.0.0.1");
        // TCP reports success once the link is open, even if the probe fails; the failure shows in
        // the last error and in family 0.
        EXPECT_EQ(_ConnectTcpip(6, &address, 5005, 0), 1);
      },
      [&](size_t, uint32_t op) {
        ContextRef context = Registry()->FindDeviceContext(6);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->family, 0u);
        EXPECT_EQ(LastError(6), FailureErrorFor(op));
      });
}

// A reply that did not come decodes as 0, whatever the link left in the word: a partial or
// stale word must not set a family.
TEST_F(Connections, AProbeReplyThatFailsSetsNoFamilyFromWhatTheLinkWrote) {
  LinkScript s;
  s.Select(6).Close().OpenTcp(kLoopback, 5005, 0).Probe(0x00112960).Fails(true);
  s.Install();
  Bstr address("127.0.0.1");
  EXPECT_EQ(_ConnectTcpip(6, &address, 5005, 0), 1);
  EXPECT_SCRIPT_DONE();
  ContextRef context = Registry()->FindDeviceContext(6);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->family, 0u);
  EXPECT_EQ(context->version, 0u);
  EXPECT_EQ(LastError(6), 3u);
  EXPECT_EQ(DebugMessages(), std::vector<std::string>{"ORVEX: type = 0, version = 0"});
}

TEST_F(Connections, TcpConnectThatDoesNotOpenRegistersNothing) {
  LinkScript s;
  s.Select(6).Close().OpenTcp(kLoopback, 5005, 0, 0);
  s.Install();
  Bstr address("127.0.0.1");
  EXPECT_EQ(_ConnectTcpip(6, &address, 5005, 0), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Registry()->FindDeviceContext(6), nullptr);
  // No context holds an error for number 6, so the answer is 5, the code for an unregistered
  // number.
  EXPECT_EQ(LastError(6), 5u);
}

TEST_F(Connections, ANumberAlreadyRegisteredIsNotConnectedAgain) {
  Connect(7, 0x3600);
  LinkScript().Install();
  Bstr address("127.0.0.1");
  EXPECT_EQ(_ConnectTcpip(7, &address, 5005, 0), 0);
  EXPECT_EQ(_ConnectSerial(7, 1, 9600), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  // The refused connects must leave the first context as it was: 0x3600 had set family 8.
  EXPECT_EQ(Registry()->FindDeviceContext(7)->family, 8u);
}

TEST_F(Connections, NullAddressPointerOrTextMakesNoContext) {
  LinkScript().Install();
  EXPECT_EQ(_ConnectTcpip(3, nullptr, 1, 0), 0);
  BSTR empty = nullptr;
  EXPECT_EQ(_ConnectTcpip(3, &empty, 1, 0), 0);
  EXPECT_EQ(Registry()->FindDeviceContext(3), nullptr);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

// Only four decimal groups of 0 to 255 reach the link: the lenient parse would carry a typo
// into another host (10.0.0.300 is 10.0.1.44).
TEST_F(Connections, AnAddressTextThatIsNoDottedQuadOpensNothing) {
  struct Case {
    const char* text;
    uint32_t address;  // 0: refused
  };
  const Case cases[] = {
      {"192.168.1.201", 0xC0A801C9},
      {" 10.0.0.1 ", 0x0A000001},
      {"010.001.002.003", 0x0A010203},
      {"255.255.255.255", 0xFFFFFFFF},
      {"383.0.0.1", 0},
      {"10.0.0.300", 0},
      {"10.1", 0},
      {"1..2.3", 0},
      {"1.2.3.4.5", 0},
      {"", 0},
      {"1.2.3.4x", 0},
      {"1. 2.3.4", 0},
      {"-1.2.3.4", 0},
      {"1.2.3.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bstr address(c.text);
    if (c.address != 0) {
      TcpConnect(3, 0x2960).Install();
      LinkScript s;
      s.Select(3).Close().OpenTcp(c.address, 5005, 0).Probe(0x2960);
      s.Install();
      EXPECT_EQ(_ConnectTcpip(3, &address, 5005, 0), 1);
      EXPECT_SCRIPT_DONE();
      // Frees number 3, which the next accepted case registers again and the refused cases expect
      // to find absent.
      _DisconnectAll();
      continue;
    }
    LinkScript().Install();
    EXPECT_EQ(_ConnectTcpip(3, &address, 5005, 0), 0);
    Bstr id("10");
    EXPECT_EQ(_ConnectP2p(&id, &address, 1, 2, nullptr), 0u);
    EXPECT_EQ(_PrepareP2p(&id, &address, 1, 2, 3, 4, 5, 6, 7, 8), 0);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u) << "nothing opened";
    EXPECT_EQ(Registry()->FindDeviceContext(3), nullptr);
  }
}

TEST_F(Connections, SerialConnectReturnsTheProbeResult) {
  LinkScript s;
  s.Select(5).Close().OpenSerial(3, 115200).Probe(0x12345678);
  s.Install();
  EXPECT_NE(_ConnectSerial(5, 3, 115200), 0);  // no family matched, still connected
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Registry()->FindDeviceContext(5)->family, 0u);
}

TEST_F(Connections, SerialPortZeroUsesThePortZeroLink) {
  LinkScript s;
  s.Select(5).Close().OpenPortZero().Probe(0x2910);
  s.Install();
  EXPECT_NE(_ConnectSerial(5, 0, 9600), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Registry()->FindDeviceContext(5)->family, 5u);
}

// Unlike TCP, a serial connect depends on the probe. The probe is spelled out as command 82 and
// its reply so that each half can fail in turn; in both cases the link is selected and closed
// again and the number is free afterwards.
TEST_F(Connections, SerialConnectWhoseProbeFailsClosesTheLinkAndUnregisters) {
  for (bool sendFails : {true, false}) {
    SCOPED_TRACE(sendFails);
    LinkScript s;
    s.Select(5).Close().OpenSerial(3, 9600).Command(82, 1, 0);
    if (sendFails) {
      s.Fails();
    } else {
      s.Reply(1, 0x2960).Fails();
    }
    s.Select(5).Close();
    s.Install();
    EXPECT_EQ(_ConnectSerial(5, 3, 9600), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(Registry()->FindDeviceContext(5), nullptr);
  }
}

TEST_F(Connections, SerialLinkThatDoesNotOpenIsNotClosedAgain) {
  LinkScript s;
  s.Select(5).Close().OpenSerial(3, 9600, 0);
  s.Install();
  EXPECT_EQ(_ConnectSerial(5, 3, 9600), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Registry()->FindDeviceContext(5), nullptr);
}

// The port is refused while capture is running in mode 1 on that same port. Port 4 connects under
// the same capture state, and port 3 connects once captureMode is 0, though captureRunning is
// still 1.
TEST_F(Connections, SerialConnectRefusesThePortThatCaptureHolds) {
  eventCaptureState.captureRunning = 1;
  eventCaptureState.captureMode = 1;
  eventCaptureState.serialPort = 3;
  LinkScript().Install();
  EXPECT_EQ(_ConnectSerial(5, 3, 9600), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);

  LinkScript s;
  s.Select(5).Close().OpenSerial(4, 9600).Probe(0x2960);
  s.Install();
  EXPECT_NE(_ConnectSerial(5, 4, 9600), 0);
  EXPECT_SCRIPT_DONE();
  _Disconnect(5);

  eventCaptureState.captureMode = 0;
  LinkScript s2;
  s2.Select(5).Close().OpenSerial(3, 9600).Probe(0x2960);
  s2.Install();
  EXPECT_NE(_ConnectSerial(5, 3, 9600), 0);
  EXPECT_SCRIPT_DONE();
  // TearDown does not touch the capture state, so it is reset here; captureMode is already 0.
  eventCaptureState.captureRunning = 0;
  eventCaptureState.serialPort = 0;
}

TEST_F(Connections, DisconnectClosesAndUnregisters) {
  Connect(12, 0x2960);
  LinkScript s;
  s.Select(12).Close().On(12);
  s.Install();
  _Disconnect(12);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Registry()->FindDeviceContext(12), nullptr);
}

// Numbers are registered as 5, 2, 9 and closed as 2, 5, 9. 0x80000000 goes last because the order
// is unsigned; compared as signed numbers it would be negative and come first.
TEST_F(Connections, DisconnectAllClosesInAscendingOrder) {
  for (uint32_t machine : {5u, 2u, 9u, 0x80000000u})
    Connect(machine, 0x2960);
  LinkScript s;
  for (uint32_t machine : {2u, 5u, 9u, 0x80000000u})
    s.Select(machine).Close().On(machine);
  s.Install();
  _DisconnectAll();
  EXPECT_SCRIPT_DONE();
  for (uint32_t machine : {5u, 2u, 9u, 0x80000000u}) {
    EXPECT_EQ(Registry()->FindDeviceContext(machine), nullptr);
  }
}

// The link picks the machine number, here 41, so the context can be registered only after the
// open. The 16 hex digits are split into two halves, and the low one, 5E6F7081, is passed first.
// The 0xABCD comes back through the out parameter.
TEST_F(Connections, P2pConnectRegistersTheAssignedNumber) {
  LinkScript s;
  s.OpenP2p(kLoopback, 10, 20, 0x5E6F7081, 0x1A2B3C4D, 41, 0xABCD).Select(41).Probe(0x00042960);
  s.Install();
  Bstr id("1A2B3C4D5E6F7081");
  Bstr address("127.0.0.1");
  uint32_t out = 0;
  EXPECT_EQ(_ConnectP2p(&id, &address, 10, 20, &out), 41u);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(out, 0xABCDu);
  ContextRef context = Registry()->FindDeviceContext(41);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->family, 3u);
  EXPECT_EQ(context->connectedMachine, 41u);
}

TEST_F(Connections, P2pConnectFailures) {
  Bstr id("0x10");
  Bstr address("10.0.0.1");
  uint32_t out = 0;
  LinkScript failed;
  failed.OpenP2p(0x0A000001, 1, 2, 0x10, 0, 0, 77);
  failed.Install();
  EXPECT_EQ(_ConnectP2p(&id, &address, 1, 2, &out), 0u);
  EXPECT_EQ(out, 77u);  // written all the same
  EXPECT_SCRIPT_DONE();

  // Number 41 is taken before the link assigns it again. The new link must then be closed and the
  // call return 0, since two contexts cannot share a number.
  Connect(41, 0x2960);
  LinkScript again;
  again.OpenP2p(0x0A000001, 1, 2, 0x10, 0, 41, 0).Select(41).Close();
  again.Install();
  EXPECT_EQ(_ConnectP2p(&id, &address, 1, 2, nullptr), 0u);
  EXPECT_SCRIPT_DONE();

  // A null text pointer opens nothing, and the out value is still written (0).
  LinkScript().Install();
  for (const bool nullId : {true, false}) {
    out = 99;
    EXPECT_EQ(_ConnectP2p(nullId ? nullptr : &id, nullId ? &address : nullptr, 1, 2, &out), 0u);
    EXPECT_EQ(out, 0u);
  }
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

// Parsing skips leading spaces, takes a sign and an optional 0x, and stops at the first character
// that is no hex digit, so 12G4 gives 0x12. A minus sign wraps modulo 2^64, and the 17-digit text,
// too large for 64 bits, gives all ones.
TEST_F(Connections, DeviceIdParsesAsHexadecimal) {
  struct Case {
    const char* text;
    uint64_t id;
  };
  const Case cases[] = {
      {"1A2B3C4D5E6F7081", 0x1A2B3C4D5E6F7081ull},
      {"  0x1f", 0x1F},
      {"+ff", 0xFF},
      {"-1", 0xFFFFFFFFFFFFFFFFull},
      {"12G4", 0x12},
      {"0x", 0},
      {"11112222333344445", 0xFFFFFFFFFFFFFFFFull},
      {"", 0},
  };
  for (const Case& c : cases) {
    Bstr text(c.text);
    EXPECT_EQ(ParseDeviceId(text.get()), c.id) << c.text;
  }
  EXPECT_EQ(ParseDeviceId(nullptr), 0u);
}

TEST_F(Connections, PrepareP2pForwardsAndHonoursTheBusyFlag) {
  Bstr id("0000000200000001");
  Bstr address("1.2.3.4");
  LinkScript s;
  // The id is split with its low half, 1, before its high half, 2, and both follow the address and
  // the first number; 12 to 18 keep their order. The scripted 99 must come back unchanged.
  s.PrepareP2p({0x01020304, 11, 1, 2, 12, 13, 14, 15, 16, 17, 18}, 99);
  s.Install();
  EXPECT_EQ(_PrepareP2p(&id, &address, 11, 12, 13, 14, 15, 16, 17, 18), 99);
  EXPECT_SCRIPT_DONE();
  EXPECT_FALSE(CaptureBusy());

  // While another holder has the flag, the call returns 0 without touching the link.
  auto other = std::make_unique<CaptureBusyHold>();
  LinkScript().Install();
  EXPECT_EQ(_PrepareP2p(&id, &address, 1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  other.reset();
}

// A context that cannot be allocated ends every connect with 0 and nothing registered: the
// serial and TCP connects before any link call, the peer-to-peer connect (whose link opens
// first, to pick the number) with its link closed again.
TEST_F(Connections, AConnectWhoseContextCannotBeAllocatedLeavesNothing) {
  Bstr id("0x10");
  Bstr address("127.0.0.1");
  struct Case {
    const char* name;
    uint32_t machine;
    LinkScript connected;
    LinkScript failed;
    std::function<uint32_t()> connect;
  };
  LinkScript serial;
  serial.Select(5).Close().OpenSerial(3, 9600).Probe(0x2960);
  LinkScript p2p;
  p2p.OpenP2p(kLoopback, 1, 2, 0x10, 0, 41, 0).Select(41).Probe(0x2960);
  LinkScript p2pClosed;
  p2pClosed.OpenP2p(kLoopback, 1, 2, 0x10, 0, 41, 0).Select(41).Close();
  const Case cases[] = {
      {"tcp", 3, TcpConnect(3, 0x2960), LinkScript(),
       [&] { return static_cast<uint32_t>(_ConnectTcpip(3, &address, 5005, 0)); }},
      {"serial", 5, serial, LinkScript(),
       [&] { return static_cast<uint32_t>(_ConnectSerial(5, 3, 9600)); }},
      {"p2p", 41, p2p, p2pClosed, [&] { return _ConnectP2p(&id, &address, 1, 2, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t result = 0;
    // Call 0 is the run without a fault and uses the connected script; other values are runs in
    // which an allocation fails.
    ForEachResourceFault(
        FaultSite::ContextAllocation,
        [&](uint32_t call) {
          (call == 0 ? c.connected : c.failed).Install();
          result = c.connect();
        },
        [&](uint32_t call) {
          EXPECT_SCRIPT_DONE();
          EXPECT_EQ(Registry()->FindDeviceContext(c.machine) != nullptr, call == 0);
          EXPECT_EQ(result != 0, call == 0);
          if (call != 0) {
            EXPECT_EQ(LastError(c.machine), 5u);
            return;
          }
          // The successful run leaves its number registered, so it is disconnected here to leave
          // the registry empty for the next round.
          LinkScript().Select(c.machine).Close().Install();
          _Disconnect(c.machine);
          EXPECT_SCRIPT_DONE();
        });
  }
}

}  // namespace
