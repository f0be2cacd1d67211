// The library's serial connect over the device-link stand-in's serial channel: the probe crosses
// a null-modem line to a simulated terminal on its other end.
#include <gtest/gtest.h>

#include <thread>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "tests/standins/LineEnd.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/OpenHandles.h"

namespace {

// The line of this file (under Wine set up by tests/standins/CMakeLists.txt).
constexpr uint32_t kPort = 22;

class ConnectOverSerial : public testing::Test {
 protected:
  void SetUp() override {
    ScriptedLinkDetach();
    ASSERT_TRUE(line_.ok()) << line_.error();
  }
  void TearDown() override {
    _DisconnectAll();
    ClearDebugMessages();
  }

  NullModem line_{kPort};
};

TEST_F(ConnectOverSerial, ProbeAnsweredOverTheLine) {
  const TerminalOnLine terminal(line_, {.family = 8, .version = 0x0412});
  ASSERT_NE(_ConnectSerial(1, kPort, 115200), 0);
  const ContextRef context = Registry()->FindDeviceContext(1);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->family, 8u);
  EXPECT_EQ(_GetInternalFwVer(1), 0x0412u);
  _Disconnect(1);
  EXPECT_TRUE(line_.LibrarySideFree()) << "the disconnect left the port held";
}

TEST_F(ConnectOverSerial, ProbeThatFailsClosesThePortItOpened) {
  {
    // One connect first: what stays open for the process afterwards is not the port's.
    const TerminalOnLine terminal(line_, {.family = 3, .version = 0x11});
    ASSERT_NE(_ConnectSerial(2, kPort, 115200), 0);
    _Disconnect(2);
  }
  const uint32_t handles = OpenHandleCount();

  // The terminal takes the probe's command and answers with bytes that are no frame.
  std::thread answer([&] {
    uint8_t command[28];
    size_t got = 0;
    for (int slice = 0; slice < 250 && got < sizeof command; ++slice) {
      const int32_t n = line_.Read(command + got, sizeof command - got, 20);
      if (n < 0) return;
      got += static_cast<size_t>(n);
    }
    const std::vector<uint8_t> noFrame(16, 0xEE);
    line_.Write(noFrame);
  });
  EXPECT_EQ(_ConnectSerial(2, kPort, 115200), 0);
  answer.join();
  EXPECT_EQ(Registry()->FindDeviceContext(2), nullptr);
  EXPECT_TRUE(line_.LibrarySideFree()) << "the failed probe left the port held";
  EXPECT_EQ(OpenHandleCount(), handles) << "the failed probe left the port open";

  EXPECT_EQ(_ConnectSerial(2, kPort, 12345), 0) << "a rate that is not standard";
  EXPECT_EQ(OpenHandleCount(), handles);

  // The port opens again, and a terminal that answers connects.
  const TerminalOnLine terminal(line_, {.family = 3, .version = 0x11});
  EXPECT_NE(_ConnectSerial(2, kPort, 115200), 0);
}

}  // namespace
