// The serial port that capture and the device-link stand-in open, over a null-modem line: one
// baud policy on both platforms, bytes both ways with bounded waits, a hung-up line reported.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/support/NullModem.h"

namespace {

// The lines of this file (under Wine set up by tests/capture/CMakeLists.txt); no line is set up
// for kNoLinePort.
constexpr uint32_t kPort = 3;
constexpr uint32_t kHangUpPort = 4;
constexpr uint32_t kNoLinePort = 5;

using Clock = std::chrono::steady_clock;

// Every byte value, CR, LF, XON and XOFF among them.
std::vector<uint8_t> AllByteValues(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}

TEST(SerialPort, ConfiguresEveryStandardRateAndRefusesAnyOther) {
  NullModem line(kPort);
  ASSERT_TRUE(line.ok()) << line.error();
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort));
  for (const uint32_t baud : StandardBaudRates()) {
    EXPECT_TRUE(IsStandardBaudRate(baud));
    ASSERT_TRUE(port.Configure(baud)) << baud;
    LineSettings settings;
    ASSERT_TRUE(line.LibrarySideSettings(&settings));
    EXPECT_EQ(settings.baud, baud);
    EXPECT_EQ(settings.dataBits, 8u) << baud;
  }
  // Rates a driver might take and round, Windows' own odd ones among them.
  for (const uint32_t baud : {0u, 50u, 12345u, 14400u, 56000u, 128000u, 256000u, 1000000u}) {
    EXPECT_FALSE(IsStandardBaudRate(baud)) << baud;
    EXPECT_FALSE(port.Configure(baud)) << baud;
  }
  LineSettings settings;
  ASSERT_TRUE(line.LibrarySideSettings(&settings));
  EXPECT_EQ(settings.baud, 921600u) << "a refused rate changed the line";
}

TEST(SerialPort, OpensNoPortForZeroOrAMissingDevice) {
  SerialPort port;
  EXPECT_FALSE(port.Open(0));
  EXPECT_FALSE(port.Open(kNoLinePort));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(SerialPortDevice(0), "");
}

TEST(SerialPort, MovesEveryByteValueBothWays) {
  NullModem line(kPort);
  ASSERT_TRUE(line.ok()) << line.error();
  SerialPort port;
  ASSERT_TRUE(port.Open(kPort));
  ASSERT_TRUE(port.Configure(115200));
  port.SetReadTimeout(20);
  uint8_t none[16];
  EXPECT_EQ(port.Read(none, sizeof none), 0) << "a silent line gives nothing in its time-out";
  EXPECT_FALSE(port.HungUp());

  const std::vector<uint8_t> sent = AllByteValues(3000);
  ASSERT_TRUE(line.Write(sent));
  std::vector<uint8_t> got(sent.size());
  size_t n = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (n < got.size() && Clock::now() < deadline) {
    const int32_t r = port.Read(got.data() + n, static_cast<uint32_t>(got.size() - n));
    ASSERT_GE(r, 0);
    n += static_cast<size_t>(r);
  }
  ASSERT_EQ(n, sent.size());
  EXPECT_EQ(got, sent);

  size_t written = 0;
  while (written < sent.size() && Clock::now() < deadline) {
    const int32_t r =
        port.Write(sent.data() + written, static_cast<uint32_t>(sent.size() - written));
    ASSERT_GE(r, 0);
    written += static_cast<size_t>(r);
  }
  ASSERT_EQ(written, sent.size());
  n = 0;
  while (n < got.size() && Clock::now() < deadline) {
    const int32_t r = line.Read(got.data() + n, got.size() - n, 100);
    ASSERT_GE(r, 0);
    n += static_cast<size_t>(r);
  }
  ASSERT_EQ(n, sent.size());
  EXPECT_EQ(got, sent);
  EXPECT_FALSE(port.HungUp());
}

TEST(SerialPort, HungUpLineIsReported) {
  NullModem line(kHangUpPort);
  ASSERT_TRUE(line.ok()) << line.error();
  SerialPort port;
  ASSERT_TRUE(port.Open(kHangUpPort));
  ASSERT_TRUE(port.Configure(115200));
  port.SetReadTimeout(20);
  EXPECT_FALSE(port.HungUp());
  line.HangUp();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!port.HungUp() && Clock::now() < deadline) {
    uint8_t byte;
    EXPECT_LE(port.Read(&byte, 1), 0);
  }
  EXPECT_TRUE(port.HungUp());
  uint8_t byte = 0x55;
  EXPECT_LT(port.Write(&byte, 1), 0);
}

}  // namespace
