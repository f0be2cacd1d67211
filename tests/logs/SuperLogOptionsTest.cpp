// The simulator's super-log option on its command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/simulator/CommandLine.h"

namespace {

TEST(SuperLogOptions, TheRecordCountReachesTheConfigurationWithinItsLimit) {
  SimulatorCommandLine line;
  std::string error;
  // 4000000 is the largest count accepted, so the limit is inclusive. The arguments start at the
  // option, with no program name in front.
  const char* const good[] = {"--super-records", "4000000"};
  ASSERT_TRUE(ParseCommandLine(2, good, &line, &error)) << error;
  EXPECT_EQ(line.config.superLog.records, 4000000u);
  SimulatorCommandLine none;
  // With a count of 0 the array may be null, and the default of 100 records stays.
  ASSERT_TRUE(ParseCommandLine(0, nullptr, &none, &error));
  EXPECT_EQ(none.config.superLog.records, 100u);
  // One past the limit, a negative number, an empty string and trailing letters are refused, each
  // with an error that names the option.
  for (const char* bad : {"4000001", "-1", "", "12x"}) {
    SCOPED_TRACE(bad);
    const char* const args[] = {"--super-records", bad};
    SimulatorCommandLine refused;
    EXPECT_FALSE(ParseCommandLine(2, args, &refused, &error));
    EXPECT_NE(error.find("--super-records"), std::string::npos) << error;
  }
  EXPECT_NE(HelpText().find("--super-records N"), std::string::npos);
}

}  // namespace
