// The simulator's command line: every subsystem's options accepted into the configuration,
// bad ones refused with the option named, and --help listing each option on a line of its own.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "standins/simulator/CommandLine.h"
#include "standins/simulator/OptionTable.h"

namespace {

// The arguments start with the first option; no program name precedes them, unlike in main's argv.
bool Parse(const std::vector<const char*>& args, SimulatorCommandLine* line, std::string* error) {
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), line, error);
}

TEST(SimulatorCommandLine, OptionsOfEverySubsystemReachTheConfiguration) {
  SimulatorCommandLine line;
  std::string error;
  // Records and port are given at the highest values accepted; one more is refused in the next
  // test. The version is read as hexadecimal because of its 0x, the device id without any prefix.
  ASSERT_TRUE(
      Parse({"--family", "8", "--version", "0x412", "--records", "4000000", "--extended-modes",
             "--device-id", "1A2B3C4D5E6F7081", "--fault", "stall-mid-bulk", "--fault-bytes",
             "4096", "--fault-every", "3", "--port", "65535", "--lifetime", "5"},
            &line, &error))
      << error;
  EXPECT_EQ(line.config.family, 8u);
  EXPECT_EQ(line.config.version, 0x412u);
  EXPECT_EQ(line.config.records, 4000000u);
  EXPECT_TRUE(line.config.extendedModes);
  EXPECT_EQ(line.config.deviceId, 0x1A2B3C4D5E6F7081u);
  EXPECT_EQ(line.config.fault, SimulatorFault::kStallMidBulk);
  EXPECT_EQ(line.config.faultBytes, 4096u);
  EXPECT_EQ(line.config.faultEvery, 3u);
  EXPECT_EQ(line.port, 65535u);
  EXPECT_EQ(line.lifetimeSeconds, 5u);
  EXPECT_FALSE(line.help);

  // Nothing given: the defaults; every fault has its name.
  SimulatorCommandLine none;
  ASSERT_TRUE(Parse({}, &none, &error));
  EXPECT_EQ(none.config.family, 3u);
  EXPECT_EQ(none.config.fault, SimulatorFault::kNone);
  EXPECT_EQ(none.config.faultEvery, 0u);
  EXPECT_EQ(none.lifetimeSeconds, 600u);
  // Feeds each name from FaultName back through the parser, so the names printed and the names
  // accepted cannot drift apart.
  for (SimulatorFault fault : {SimulatorFault::kCloseMidBulk, SimulatorFault::kStallMidBulk,
                               SimulatorFault::kMalformedReply, SimulatorFault::kOversizedBulk}) {
    ASSERT_TRUE(Parse({"--fault", FaultName(fault), "--help"}, &line, &error)) << error;
    EXPECT_EQ(line.config.fault, fault);
    EXPECT_TRUE(line.help);
  }
}

TEST(SimulatorCommandLine, BadOptionsAreRefusedNamingTheOption) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
  // Numeric cases sit just past a limit, such as 14 for the family or 65536 for the port, or are
  // not plain numbers: a sign, a leading space, a trailing letter, an empty string. Others lack
  // their value or name no option.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"records"}, "records"},
      {{"--family", "14"}, "--family"},
      {{"--family", "-1"}, "--family"},
      {{"--family", " 3"}, "--family"},
      {{"--version", "65536"}, "--version"},
      {{"--records"}, "--records"},
      {{"--records", "4000001"}, "--records"},
      {{"--records", "12x"}, "--records"},
      {{"--records", ""}, "--records"},
      {{"--port", "65536"}, "--port"},
      {{"--device-id", "XYZ"}, "--device-id"},
      {{"--fault", "sideways"}, "--fault"},
      {{"--fault", "none", "--fault-bytes", "16777217"}, "--fault-bytes"},
      {{"--fault-every", "0"}, "--fault-every"},
      {{"--fault-every", "99999999999"}, "--fault-every"},
      {{"--lifetime"}, "--lifetime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    SimulatorCommandLine line;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &line, &error));
    // Refusal alone is not enough: the message must contain the option at fault, even when a valid
    // option came before it.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(SimulatorCommandLine, HelpListsEveryOptionOnALineOfItsOwn) {
  const std::string help = HelpText();
  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string text; std::getline(in, text);) {
    lines.push_back(text);
  }
  // These are listed by hand; the subsystems' options are added from the registered groups, so a
  // newly registered one is checked without a change here.
  std::vector<std::string> names = {"--family", "--version",  "--device-id",
                                    "--port",   "--lifetime", "--help"};
  for (const OptionGroup& group : RegisteredOptions()) {
    for (const OptionRow& row : group.rows) {
      names.push_back(row.name);
    }
  }
  std::set<std::string> seen;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second) << "two options of one name";
    // The name must be followed by a space, which keeps --fault from also matching the line of
    // --fault-bytes. The length test requires text beyond the option itself.
    int found = 0;
    for (const std::string& text : lines) {
      // "  --name VALUE   help text"
      if (text.rfind("  " + name + " ", 0) == 0 && text.size() > 30) ++found;
    }
    EXPECT_EQ(found, 1);
  }
  // Guards against groups that failed to register: the loop above would pass without them, since
  // it checks just the names it was given.
  for (const char* expected :
       {"--records", "--extended-modes", "--fault", "--fault-bytes", "--fault-every"}) {
    EXPECT_TRUE(seen.count(expected)) << expected;
  }
}

}  // namespace
