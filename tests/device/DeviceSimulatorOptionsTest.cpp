// The simulator's device options: what names the terminal, taken from its command line, and the
// values it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/simulator/CommandLine.h"

namespace {

// Runs the simulator's command-line parser on short argument lists and checks what reaches the
// terminal's configuration and which values are refused. The parser's error text is dropped, so
// only the result counts.
bool Parse(std::vector<const char*> args, SimulatorCommandLine* line) {
  std::string error;
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), line, &error);
}

TEST(DeviceSimulatorOptions, NameTheTerminal) {
  SimulatorCommandLine line;
  // Holds before anything is parsed: a terminal has a serial number without the option.
  EXPECT_EQ(line.config.device.serialNumber, "OXS-2026-000001");
  const std::string longest(32, 'Z');
  ASSERT_TRUE(Parse({"--serial-number", longest.c_str(), "--product-code", "P 1", "--unique-id",
                     "FFEEDDCCBBAA9988", "--backup-number", "0x10"},
                    &line));
  EXPECT_EQ(line.config.device.serialNumber, longest);
  EXPECT_EQ(line.config.device.productCode, "P 1");
  EXPECT_EQ(line.config.device.uniqueId, 0xFFEEDDCCBBAA9988ull);
  // The backup number may be given in hex: 0x10 is 16.
  EXPECT_EQ(line.config.device.backupNumber, 16u);
}

TEST(DeviceSimulatorOptions, RefuseWhatNoTerminalCouldHold) {
  const std::string tooLong(33, 'Z');
  // Each value lies just outside a limit or is malformed: 33 characters, none, a control
  // character, 17 hex digits, no hex digits, 2 to the 32nd, a negative number. The rows hold bare
  // pointers, so `tooLong` has to outlive them.
  const std::vector<std::vector<const char*>> refused = {
      {"--serial-number", tooLong.c_str()},
      {"--serial-number", ""},
      {"--product-code", "tab\there"},
      {"--unique-id", "1FFEEDDCCBBAA9988"},
      {"--unique-id", "xyz"},
      {"--backup-number", "4294967296"},
      {"--backup-number", "-1"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(std::string(args[0]) + " " + args[1]);
    SimulatorCommandLine line;
    EXPECT_FALSE(Parse(args, &line));
  }
}

}  // namespace
