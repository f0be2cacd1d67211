// The general logs of families 4 to 9 and 12, and family 8's extended log, end to end over
// loopback TCP: every record downloaded from the simulator is decoded through the export and
// compared with what the simulator generated, with brand codes of both brands and composite codes
// of both formats.
#include "standins/simulator/GeneratedLog.h"
#include "tests/logs/LogsOverTcp.h"

namespace {

// The brand and composite rules, as a host's documentation states them.
constexpr uint32_t kBrand0Map10[10] = {0, 0, 1, 4, 3, 1, 2, 6, 5, 7};
constexpr uint32_t kBrand1Map10[10] = {0, 0, 1, 1, 3, 1, 2, 3, 1, 1};
// The nine-entry tables, used for family 4, are the ten-entry ones without their first entry: mode
// 2 gives 4 here but 1 in kBrand0Map10.
constexpr uint32_t kBrand0Map9[9] = {0, 1, 4, 3, 1, 2, 6, 5, 7};
constexpr uint32_t kBrand1Map9[9] = {0, 1, 1, 3, 1, 2, 3, 1, 1};
// The first ten entries equal kBrand0Map10. The index is four bits wide, so 15 has no entry and
// CompositeCode must handle it.
constexpr uint32_t kModeMap15[15] = {0, 0, 1, 4, 3, 1, 2, 6, 5, 7, 30, 31, 32, 33, 34};

// The s part of a code does not grow with s: 6 adds 50, 7 adds 100, and any other value except 0
// adds 150.
uint32_t Fifties(uint32_t s) {
  return s == 0 ? 0 : s == 6 ? 50 : s == 7 ? 100 : 150;
}

// The generated i (the mode, 0 to 3) always falls inside the tables.
uint32_t BrandCode(uint32_t brand, bool map10, const GeneratedRecord& r) {
  if (brand == 1) return map10 ? kBrand1Map10[r.mode] : kBrand1Map9[r.mode];
  const uint32_t base = map10 ? kBrand0Map10[r.mode] : kBrand0Map9[r.mode];
  // For mode 3, s 7 and k 2 with the ten-entry table this is 4 + 100 + 1792 + 131072 = 132968.
  // Brand 1 has returned above, without s or k.
  return base + Fifties(r.s) + r.s * 256 + r.k * 65536;
}

// Rebuilds the code from the word's bit fields. For 0x2C726 the index is 4 and the other fields
// are 6, 2 and 3: 3 + 50 + 1536 + 131072 + 786432 = 919093. Bit 14 is set too and adds 16777216
// when asked for.
uint32_t CompositeCode(uint32_t v, bool withBit14) {
  const uint32_t index = v >> 3 & 15;
  uint32_t code = index < 15 ? kModeMap15[index] : index;
  code += Fifties(v & 7) + (v & 7) * 256 + (v >> 7 & 3) * 65536 + (v >> 9 & 31) * 262144;
  if (withBit14) code += (v >> 14 & 1) * 16777216;
  return code;
}

// The top 17 bits are the extra value. All ones means -1, so the largest positive result is
// 0x1FFFE, or 131070.
int32_t CompositeExtra(uint32_t v) {
  return (v >> 15) == 0x1FFFF ? -1 : static_cast<int32_t>(v >> 15);
}

// The first four fields are in the order of the export's first four outputs. bigUserId stays false
// unless an initializer gives it, as family 12's does.
struct Outputs {
  int32_t extra, enroll, enrollMachine, mode;
  bool bigUserId = false;
};

// What family `family` (version `version`, brand, format) hands out for generated record `i`.
Outputs Expected(uint32_t family, uint32_t version, uint32_t brand, bool extended, uint32_t machine,
                 uint32_t i) {
  // The record is generated again from its index alone, so the expected values do not pass through
  // the library's decoders.
  const GeneratedRecord r = GenerateRecord(i);
  const auto m = static_cast<int32_t>(machine);
  const auto number = static_cast<int32_t>(r.enrollNumber);
  switch (family) {
    case 4:
      return {static_cast<int32_t>(r.time), number, m,
              static_cast<int32_t>(BrandCode(brand, false, r))};
    case 5:
    case 6:
      return {m, number, m, static_cast<int32_t>(BrandCode(brand, true, r))};
    case 7:
      // Below version 16 the machine output is the number asked for; from 16 on it comes from the
      // record.
      return {static_cast<int32_t>(r.extra), number,
              version < 16 ? m : static_cast<int32_t>(r.machineValue),
              static_cast<int32_t>(BrandCode(brand, true, r))};
    case 8:
      // Version 1 takes the machine output from the record and leaves bit 14 out even when the
      // terminal uses extended modes.
      if (version == 1) {
        return {CompositeExtra(r.modeWord), number, static_cast<int32_t>(r.machineValue),
                static_cast<int32_t>(CompositeCode(r.modeWord, false))};
      }
      return {CompositeExtra(r.modeWord), number, m,
              static_cast<int32_t>(CompositeCode(r.modeWord, extended))};
    case 9:
      return {static_cast<int32_t>(r.extra), number, static_cast<int32_t>(r.machineValue),
              static_cast<int32_t>(r.mode)};
    default:  // 12
      // Family 12 hands out 1 as the enroll number for every record; the real id is compared
      // through the context's lastBigUserId.
      return {CompositeExtra(r.modeWord), 1, m,
              static_cast<int32_t>(CompositeCode(r.modeWord, false)), true};
  }
}

// v points at the first of six consecutive outputs, from year to second.
void ExpectTime(const int32_t* v, uint32_t time) {
  const When w = WhenOf(time);
  const int32_t expected[6] = {w.year, w.month, w.day, w.hour, w.minute, w.second};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), v));
}

class GeneralLogFamiliesOverTcp : public LogsOverTcp {};

// Nine family and version pairs, each with two brands and two formats, make 36 connections,
// numbered 1 to 36. Each one reads the whole log, fetches every record in order and then fetches
// once more to see the end.
TEST_F(GeneralLogFamiliesOverTcp, EveryRecordDecodesToWhatTheTerminalGenerated) {
  struct Case {
    uint32_t family, version;
  };
  // Versions 3 and 16 lie on the two sides of family 7's change of record layout.
  const Case cases[] = {{4, 0}, {5, 0}, {6, 0}, {7, 3}, {7, 16}, {8, 0}, {8, 1}, {9, 0}, {12, 0}};
  uint32_t machine = 1;
  for (const Case& c : cases) {
    for (const uint32_t brand : {0u, 1u}) {
      for (const bool extended : {false, true}) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version
                                        << " brand " << brand << " extended " << extended);
        const uint32_t records = 1100 + machine;  // bit 14 of the mode word from record 1024
        Connected(machine, {.family = c.family,
                            .version = c.version,
                            .records = records,
                            .extendedModes = extended});
        // No call is made for brand 0, so those passes rely on the brand a new connection starts
        // with.
        if (brand == 1) {
          ASSERT_EQ(_SetMachineType(machine, Wide("Tamsova").c_str()), 1);
        }
        ASSERT_EQ(_ReadAllGLogData(machine), 1);
        // Checked for every family, including those whose codes ignore the format, and before the
        // records, where a wrong flag would show only as wrong mode codes.
        EXPECT_EQ(Context(machine)->glogExtendedFormat, extended ? 1u : 0u);
        int32_t v[10];
        for (uint32_t i = 0; i < records; ++i) {
          SCOPED_TRACE(testing::Message() << "record " << i);
          ASSERT_EQ(_GetGeneralLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                       v + 8, v + 9),
                    1);
          const Outputs e = Expected(c.family, c.version, brand, extended, machine, i);
          ASSERT_EQ(v[0], e.extra);
          ASSERT_EQ(v[1], e.enroll);
          ASSERT_EQ(v[2], e.enrollMachine);
          ASSERT_EQ(v[3], e.mode);
          ExpectTime(v + 4, GenerateRecord(i).time);
          // The id must be compared before the next fetch, which replaces it.
          if (e.bigUserId) {
            const GeneratedRecord r = GenerateRecord(i);
            ASSERT_EQ(Context(machine)->lastBigUserId,
                      (UInt128{{r.bigUserId[0], r.bigUserId[1], r.bigUserId[2], r.bigUserId[3]}}));
          }
        }
        // One fetch beyond the last record must return 0 and leave error 6, the end of the list.
        EXPECT_EQ(_GetGeneralLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                     v + 8, v + 9),
                  0);
        EXPECT_EQ(LastError(machine), 6u);
        ++machine;
      }
    }
  }
}

TEST_F(GeneralLogFamiliesOverTcp, FamilyEightsExtendedLogDecodesWithItsExtensionWord) {
  uint32_t machine = 1;
  for (const uint32_t version : {0u, 1u}) {
    for (const bool extended : {false, true}) {
      SCOPED_TRACE(testing::Message() << "version " << version << " extended " << extended);
      const uint32_t records = 1500;
      Connected(machine,
                {.family = 8, .version = version, .records = records, .extendedModes = extended});
      // Each format goes through a different read export, so the four passes cover both.
      ASSERT_EQ(extended ? _ReadGeneralLogData_Ext(machine, 0) : _ReadAllGLogData_Ext(machine), 1);
      int32_t v[11];
      for (uint32_t i = 0; i < records; ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        ASSERT_EQ(_GetAllGLogData_Ext(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                      v + 8, v + 9, v + 10),
                  1);
        const GeneratedRecord r = GenerateRecord(i);
        ASSERT_EQ(v[0], CompositeExtra(r.modeWord));
        ASSERT_EQ(v[1], static_cast<int32_t>(r.enrollNumber));
        // The machine output is the number asked for in both versions, unlike version 1's plain
        // log, which takes it from the record.
        ASSERT_EQ(v[2], static_cast<int32_t>(machine));
        // Here the format alone decides on bit 14; the version plays no part.
        ASSERT_EQ(v[3], static_cast<int32_t>(CompositeCode(r.modeWord, extended)));
        ExpectTime(v + 4, r.time);
        ASSERT_EQ(v[10], static_cast<int32_t>(r.extWord));
      }
      // The end is asked for through the other fetch export, which must see the position that
      // _GetAllGLogData_Ext left.
      EXPECT_EQ(_GetGeneralLogData_Ext(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7,
                                       v + 8, v + 9, v + 10),
                0);
      EXPECT_EQ(LastError(machine), 6u);
      ++machine;
    }
  }
}

}  // namespace
