// The simulator's user table: its options, and the users it is seeded with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/simulator/CommandLine.h"
#include "standins/simulator/GeneratedUsers.h"
#include "standins/simulator/UserState.h"

namespace {

bool Parse(const std::vector<const char*>& args, SimulatorCommandLine* line, std::string* error) {
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), line, error);
}

TEST(SimulatedUsers, Options) {
  SimulatorCommandLine line;
  std::string error;
  ASSERT_TRUE(Parse({}, &line, &error));
  EXPECT_EQ(line.config.users.users, 10u);
  EXPECT_EQ(line.config.users.endAfterWrites, 0u);
  ASSERT_TRUE(Parse({"--users", "10000", "--end-after-writes", "7"}, &line, &error)) << error;
  EXPECT_EQ(line.config.users.users, 10000u);
  EXPECT_EQ(line.config.users.endAfterWrites, 7u);
  for (const auto& args : {std::vector<const char*>{"--users", "10001"},
                           {"--users", "-1"},
                           {"--end-after-writes", "0"},
                           {"--users"}}) {
    SimulatorCommandLine refused;
    EXPECT_FALSE(Parse(args, &refused, &error)) << args[0];
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

TEST(SimulatedUsers, TheSeededTable) {
  const UserTable table(TerminalConfig{.family = 0, .users = {.users = 10000}});
  ASSERT_EQ(table.users.size(), 10000u);
  // Every enrolment number fits the narrowest family's range.
  EXPECT_LE(table.users.rbegin()->first, 65535u);
  const SimulatedUser& first = table.users.at(SeededEnrollNumber(0));
  EXPECT_EQ(first.pieces.at(0), SeededPiece(1, 0));
  EXPECT_EQ(first.pieces.at(17).size(), 27668u);
  EXPECT_EQ(first.privilege, 3u);
  EXPECT_TRUE(first.enabled);
  // Every user has a template, which names its user (so no two are alike), and a password.
  for (const auto& [enroll, user] : table.users) {
    ASSERT_EQ(user.pieces.count(0), 1u) << enroll;
    ASSERT_EQ(user.pieces.count(10), 1u) << enroll;
    EXPECT_EQ(ReadU32(user.pieces.at(0).data()), enroll);
  }
  // Big ids only where the family names users by them: 96 bits, 128 on family 12.
  EXPECT_EQ(table.users.at(1).bigUserId, UInt128{});
  const UserTable wide(TerminalConfig{.family = 2, .version = 1042, .users = {.users = 2}});
  EXPECT_EQ(wide.users.at(1).bigUserId, SeededBigUserId(1, 2));
  EXPECT_EQ(wide.users.at(1).bigUserId.words[3], 0u);
  const UserTable big(TerminalConfig{.family = 12, .users = {.users = 2}});
  EXPECT_NE(big.users.at(6).bigUserId.words[3], 0u);
}

}  // namespace
