// The super-log download end to end: connect, probe, read and fetch over loopback TCP from the
// terminal simulator, every record compared with what the simulator generated.
#include <chrono>

#include "standins/simulator/GeneratedSuperLog.h"
#include "standins/simulator/SuperLogState.h"
#include "tests/logs/LogsOverTcp.h"

namespace {

// How a family's decoder turns a generated record into outputs.
enum class Codes { kConstant, kContext, kRaw };  // slogCodeMap16/20/22, the context's, as recorded
enum class Override { kNone, kA, kB };
enum class FirstUser { kRecord, kOne, kZero };  // kOne, kZero: a big user id in its place

struct Layout {
  uint32_t family, version;
  SuperLayout layout;
  Codes codes;
  Override override;
  FirstUser first;
  bool machineValues;  // the record's machine values, not the machine number
  bool secondUser;     // false: 0 (layout S12)
};

// The generated codes 0, 1, 2, 7, 8, 11, 12 and 15 through the constant tables (which agree on
// them) and through a new context's slogCodeMap.
uint32_t ExpectedCode(Codes codes, uint32_t code) {
  switch (code) {
    case 0:
      return codes == Codes::kContext ? 20 : 0;
    case 1:
      return codes == Codes::kContext ? 23 : codes == Codes::kConstant ? 3 : 1;
    case 2:
      return codes == Codes::kContext ? 30 : codes == Codes::kConstant ? 3 : 2;
    case 7:
      return codes == Codes::kContext ? 3 : codes == Codes::kConstant ? 5 : 7;
    case 8:
      return codes == Codes::kContext ? 3 : codes == Codes::kConstant ? 6 : 8;
    case 11:
      return codes == Codes::kContext ? 6 : codes == Codes::kConstant ? 9 : 11;
    case 12:
      return codes == Codes::kContext ? 7 : codes == Codes::kConstant ? 10 : 12;
    default:
      return codes == Codes::kConstant ? 13 : 15;
  }
}

uint32_t ExpectedBackup(Override override, uint32_t code, uint32_t backup) {
  if (override == Override::kNone) return backup;
  if (code == 7 || code == 11) return 10;
  if (code == 8 || code == 12) return 13;
  return backup;
}

// Fetches every record of `machine`'s super log and compares it with the generated ones.
void ExpectEveryRecord(const Layout& l, uint32_t machine, uint32_t first, uint32_t count) {
  int32_t v[13];
  for (uint32_t i = first; i < first + count; ++i) {
    SCOPED_TRACE(testing::Message() << "record " << i);
    ASSERT_EQ(_GetSuperLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                               v + 9, v + 10, v + 11, v + 12),
              1);
    const GeneratedSuperRecord r = GenerateSuperRecord(i);
    const auto m = static_cast<int32_t>(machine);
    const int32_t enroll1 = l.first == FirstUser::kRecord ? static_cast<int32_t>(r.enrollNumber1)
                            : l.first == FirstUser::kOne  ? 1
                                                          : 0;
    const When w = WhenOf(r.time);
    const int32_t expected[13] = {
        m,
        enroll1,
        l.machineValues ? static_cast<int32_t>(r.machine1) : m,
        l.secondUser ? static_cast<int32_t>(r.enrollNumber2) : 0,
        l.machineValues ? static_cast<int32_t>(r.machine2) : m,
        static_cast<int32_t>(ExpectedCode(l.codes, r.code)),
        static_cast<int32_t>(ExpectedBackup(l.override, r.code, r.backupNumber)),
        w.year,
        w.month,
        w.day,
        w.hour,
        w.minute,
        w.second};
    for (int k = 0; k < 13; ++k)
      ASSERT_EQ(v[k], expected[k]) << "output " << k + 1;
    if (l.first != FirstUser::kRecord) {
      const UInt128 id = Registry()->FindDeviceContext(machine)->lastBigUserId;
      const UInt128 wanted{{r.bigUserId[0], r.bigUserId[1],
                            l.first == FirstUser::kOne ? r.bigUserId[2] : r.bigUserId[2] & 0xFFFF,
                            l.first == FirstUser::kOne ? r.bigUserId[3] : 0}};
      ASSERT_EQ(id, wanted);
    }
  }
  EXPECT_EQ(_GetSuperLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                             v + 9, v + 10, v + 11, v + 12),
            0);
}

class SuperLogOverTcp : public LogsOverTcp {};

TEST_F(SuperLogOverTcp, EveryLayoutDecodesToWhatTheTerminalGenerated) {
  using C = Codes;
  using O = Override;
  using F = FirstUser;
  const Layout layouts[] = {
      {0, 0, SuperLayout::kS1, C::kConstant, O::kNone, F::kRecord, false, true},
      {1, 0, SuperLayout::kS1, C::kConstant, O::kNone, F::kRecord, false, true},
      {6, 0, SuperLayout::kS2, C::kContext, O::kA, F::kRecord, false, true},
      {5, 0, SuperLayout::kS3, C::kContext, O::kA, F::kRecord, false, true},
      {2, 0, SuperLayout::kS4, C::kConstant, O::kNone, F::kRecord, false, true},
      {3, 100, SuperLayout::kS4, C::kConstant, O::kNone, F::kRecord, false, true},
      {13, 545, SuperLayout::kS4, C::kConstant, O::kNone, F::kRecord, false, true},
      {4, 0, SuperLayout::kS4, C::kContext, O::kA, F::kRecord, false, true},
      {10, 0x0800, SuperLayout::kS4, C::kConstant, O::kNone, F::kRecord, false, true},
      {11, 0, SuperLayout::kS4, C::kConstant, O::kNone, F::kRecord, false, true},
      {9, 0, SuperLayout::kS5, C::kRaw, O::kNone, F::kRecord, false, true},
      {8, 0, SuperLayout::kS6, C::kContext, O::kB, F::kRecord, false, true},
      {8, 1, SuperLayout::kS7, C::kContext, O::kB, F::kRecord, true, true},
      {7, 3, SuperLayout::kS8, C::kContext, O::kA, F::kRecord, false, true},
      {7, 16, SuperLayout::kS9, C::kContext, O::kA, F::kRecord, true, true},
      {12, 0, SuperLayout::kS10, C::kContext, O::kB, F::kOne, false, true},
      {2, 18, SuperLayout::kS11, C::kConstant, O::kNone, F::kRecord, true, true},
      {3, 786, SuperLayout::kS11, C::kConstant, O::kNone, F::kRecord, true, true},
      {2, 1042, SuperLayout::kS12, C::kConstant, O::kNone, F::kZero, false, false},
      {13, 1042, SuperLayout::kS12, C::kConstant, O::kNone, F::kZero, false, false},
  };
  uint32_t machine = 1;
  for (const Layout& l : layouts) {
    SCOPED_TRACE(testing::Message() << "family " << l.family << " version " << l.version);
    const uint32_t records = 200 + machine;
    TerminalSimulator& terminal = Connected(
        machine, {.family = l.family, .version = l.version, .superLog = {.records = records}});
    ASSERT_EQ(terminal.Terminal().Lock().Get<SuperLogState>().profile.layout, l.layout);
    // A family-1 terminal answers the probe as family 0; the host's brand setting selects it.
    if (l.family == 1) {
      ASSERT_EQ(_SetMachineType(machine, Wide("Tamsova").c_str()), 1);
    }
    ASSERT_EQ(Context(machine)->family, l.family);
    ASSERT_EQ(_ReadAllSLogData(machine), 1);
    EXPECT_EQ(LastError(machine), 0u);
    EXPECT_EQ(Context(machine)->slog.count, records);
    ExpectEveryRecord(l, machine, 0, records);
    if (testing::Test::HasFailure()) return;
    EXPECT_EQ(LastError(machine), 6u);
    // The new-records read of a fresh terminal reads them all too.
    ASSERT_EQ(_ReadSuperLogData(machine, 1), 1);
    EXPECT_EQ(Context(machine)->slog.count, records);
    ++machine;
  }
}

TEST_F(SuperLogOverTcp, NewRecordsReadsMoveTheSuperLogsOwnReadMark) {
  TerminalSimulator& terminal =
      Connected(1, {.family = 8, .records = 50, .superLog = {.records = 120}});
  const auto mark = [&] { return terminal.Terminal().Lock().Get<SuperLogState>().mark; };
  ASSERT_EQ(_ReadSuperLogData(1, 1), 1);
  EXPECT_EQ(LastError(1), 0u);
  EXPECT_EQ(Context(1)->slog.count, 120u);
  EXPECT_EQ(mark(), 120u);
  EXPECT_EQ(terminal.Terminal().ReadMark(), 0u) << "the general log keeps its own mark";
  // Nothing new.
  ASSERT_EQ(_ReadSuperLogData(1, 1), 1);
  EXPECT_EQ(LastError(1), 6u);
  EXPECT_EQ(Context(1)->slog.count, 0u);
  // Every record with the flag 0, and with the all-records read: the mark stays.
  ASSERT_EQ(_ReadSuperLogData(1, 0), 1);
  EXPECT_EQ(Context(1)->slog.count, 120u);
  ASSERT_EQ(_ReadAllSLogData(1), 1);
  EXPECT_EQ(mark(), 120u);
  // A mark part way: the records after it, decoded as what was generated.
  terminal.Terminal().Lock().Get<SuperLogState>().mark = 100;
  ASSERT_EQ(_ReadSuperLogData(1, 1), 1);
  EXPECT_EQ(Context(1)->slog.count, 20u);
  ExpectEveryRecord(
      {8, 0, SuperLayout::kS6, Codes::kContext, Override::kB, FirstUser::kRecord, false, true}, 1,
      100, 20);
  // The general log's new-records read is not moved by it, and discards the super log.
  ASSERT_EQ(_ReadGeneralLogData(1, 1), 1);
  EXPECT_EQ(Context(1)->glog.count, 50u);
  EXPECT_EQ(Context(1)->slog.count, 0u);
  EXPECT_EQ(mark(), 120u);
}

TEST_F(SuperLogOverTcp, ALongTwoPartDownloadLandsWhole) {
  TerminalSimulator& terminal =
      Connected(1, {.family = 12, .records = 0, .superLog = {.records = 300000}});
  ASSERT_EQ(_ReadAllSLogData(1), 1);
  ContextRef context = Context(1);
  ASSERT_EQ(context->slog.count, 300000u);
  const auto bytes = terminal.Terminal().Lock().Get<SuperLogState>().bytes;
  ASSERT_EQ(context->dataBuffer.size(), bytes->size());
  EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), context->dataBuffer.data()));
}

TEST_F(SuperLogOverTcp, ATerminalGoneMidBlockFailsItsReadAndTheOthersKeepWorking) {
  for (const uint32_t family : {5u, 8u}) {  // one part, two parts
    SCOPED_TRACE(family);
    Connected(1, {.family = family,
                  .fault = SimulatorFault::kCloseMidBulk,
                  .faultBytes = 50000,
                  .superLog = {.records = 20000}});
    Connected(2, {.family = 6, .superLog = {.records = 40}});
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(_ReadAllSLogData(1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5000));
    EXPECT_EQ(LastError(1), 3u);
    EXPECT_EQ(Context(1)->slog.count, 0u);
    int32_t v[13];
    EXPECT_EQ(_GetSuperLogData(1, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9,
                               v + 10, v + 11, v + 12),
              0);
    ASSERT_EQ(_ReadAllSLogData(2), 1);
    EXPECT_EQ(Context(2)->slog.count, 40u);
    // The broken number fails at once, with a send error, until it is connected again.
    EXPECT_EQ(_ReadSuperLogData(1, 0), 0);
    EXPECT_EQ(LastError(1), 2u);
    _DisconnectAll();
  }
}

}  // namespace
