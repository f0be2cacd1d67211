// The positioned reads end to end over loopback TCP: from the first, a middle and the last record
// of each log, past the end, and refused, against the simulator's generated logs.
#include <chrono>

#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/GeneratedSuperLog.h"
#include "tests/logs/LogsOverTcp.h"

namespace {

class PositionedReadOverTcp : public LogsOverTcp {};

using ReadExport = int32_t(ORVEX_STDCALL*)(uint32_t, uint32_t, uint32_t);

// The enrolment numbers that the fetches of `machine`'s list hand out, to its end.
std::vector<uint32_t> GeneralLogUsers(uint32_t machine, bool extended) {
  std::vector<uint32_t> users;
  int32_t v[11];
  while ((extended ? _GetGeneralLogData_Ext(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6,
                                            v + 7, v + 8, v + 9, v + 10)
                   : _GetGeneralLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                        v + 8, v + 9)) != 0) {
    users.push_back(static_cast<uint32_t>(v[1]));
  }
  return users;
}

std::vector<uint32_t> SuperLogUsers(uint32_t machine) {
  std::vector<uint32_t> users;
  int32_t v[13];
  while (_GetSuperLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9,
                          v + 10, v + 11, v + 12) != 0) {
    users.push_back(static_cast<uint32_t>(v[3]));  // the second user: every layout carries it
  }
  return users;
}

TEST_F(PositionedReadOverTcp, FromTheFirstAMiddleAndTheLastRecord) {
  constexpr uint32_t kRecords = 301;
  struct Case {
    const char* what;
    uint32_t family, version;
    ReadExport read;
    int log;  // 0 general, 1 super, 2 extended
  };
  // Families whose positioned records have the size that their fetch decodes.
  const Case cases[] = {
      {"general, family 3", 3, 100, _ReadGLogWithPos, 0},
      {"general, family 8 v1", 8, 1, _ReadGLogWithPos, 0},
      {"general, family 12", 12, 0, _ReadGLogWithPos, 0},
      {"super, family 5", 5, 0, _ReadSLogWithPos, 1},
      {"super, family 3 v786", 3, 786, _ReadSLogWithPos, 1},
      {"super, family 12", 12, 0, _ReadSLogWithPos, 1},
      {"extended, family 8", 8, 0, _ReadGLogWithPos_Ext, 2},
  };
  struct Position {
    uint32_t start, count, first, n;  // asked; then the first record (from 0) and how many came
  };
  const Position positions[] = {
      {1, kRecords, 0, kRecords},  // the first record on: all of them
      {1, 1, 0, 1},
      {151, 20, 150, 20},               // a middle
      {kRecords, 10, kRecords - 1, 1},  // the last
  };
  uint32_t machine = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connected(machine, {.family = c.family,
                        .version = c.version,
                        .records = kRecords,
                        .superLog = {.records = kRecords}});
    for (const Position& p : positions) {
      SCOPED_TRACE(testing::Message() << "from " << p.start << ", " << p.count);
      ASSERT_EQ(c.read(machine, p.start, p.count), 1);
      EXPECT_EQ(LastError(machine), 0u);
      const std::vector<uint32_t> users =
          c.log == 1 ? SuperLogUsers(machine) : GeneralLogUsers(machine, c.log == 2);
      EXPECT_EQ(LastError(machine), 6u);
      ASSERT_EQ(users.size(), p.n);
      for (uint32_t i = 0; i < p.n; ++i) {
        const uint32_t index = p.first + i;
        const uint32_t expected = c.log == 1       ? GenerateSuperRecord(index).enrollNumber2
                                  : c.family == 12 ? 1
                                                   : GenerateRecord(index).enrollNumber;
        ASSERT_EQ(users[i], expected) << "record " << index;
      }
    }
    // Past the last record: a completed read of nothing.
    ASSERT_EQ(c.read(machine, kRecords + 1, 5), 1);
    EXPECT_EQ(LastError(machine), 0u);
    EXPECT_TRUE(
        (c.log == 1 ? SuperLogUsers(machine) : GeneralLogUsers(machine, c.log == 2)).empty());
    EXPECT_EQ(LastError(machine), 6u);
    // A position the terminal refuses: last error 4.
    for (const uint32_t start : {0u, kRecords + 2}) {
      EXPECT_EQ(c.read(machine, start, 5), 0);
      EXPECT_EQ(LastError(machine), 4u);
    }
    ++machine;
  }
}

TEST_F(PositionedReadOverTcp, TheExtendedReadIsRefusedByOtherFamiliesBeforeItIsSent) {
  Connected(1, {.family = 3});
  EXPECT_EQ(_ReadGLogWithPos_Ext(1, 1, 5), 0);
  EXPECT_EQ(LastError(1), 0u) << "the connect's code stays";
}

TEST_F(PositionedReadOverTcp, ATerminalGoneMidBlockFailsTheRead) {
  Connected(1, {.family = 5,
                .fault = SimulatorFault::kCloseMidBulk,
                .faultBytes = 20000,
                .superLog = {.records = 9000}});
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(_ReadSLogWithPos(1, 1, 9000), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5000));
  EXPECT_EQ(LastError(1), 3u);
  EXPECT_EQ(Context(1)->slog.count, 0u);
}

}  // namespace
