// The long-info tables' blocks and host arrays, byte by byte and field by field: layouts, the
// reduction of each field to its width, and the checks of a write.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/DeviceTime.h"
#include "core/LittleEndian.h"
#include "device/LongInfoTables.h"

namespace {

// Converts between the packed blocks a terminal exchanges and the int32 arrays a host passes, with
// no connection involved. Encode pads an array to its kind's size and returns both the verdict and
// the block; Decode goes the other way. What a write accepts depends on its rules: the family,
// whether kind 3 words carry values, and the host's year. The tests fix the bits of each layout
// first, then the limits, and last that a block read and written again is unchanged.
constexpr int32_t kLeapYy = 24;
// 2025 has no February 29 and 2024 has one. Passing the year in keeps the day checks independent
// of the date on which the tests run.
constexpr int32_t kCommonYy = 25;

LongInfoWriteRules Rules(uint32_t family, bool carries = false, int32_t yy = kLeapYy) {
  return {family, carries, yy};
}

// The block is returned after a refusal too, so `ok` has to be checked before its bytes mean
// anything.
struct Built {
  bool ok;
  std::vector<uint8_t> block;
};

// Encodes `array` (padded with zeros to the kind's elements).
Built Encode(uint32_t kind, const LongInfoWriteRules& rules, std::vector<int32_t> array) {
  // Kinds other than 1 to 7 have no shape to dereference, so callers must stay in that range.
  const LongInfoShape shape = *LongInfoShapeOf(kind, rules.carriesKind3Values);
  array.resize(shape.elements, 0);
  // 0xEE marks bytes the encoder does not write; they would fail a byte comparison.
  std::vector<uint8_t> block(shape.blockBytes, 0xEE);
  const bool ok = EncodeLongInfo(kind, rules, array.data(), block.data());
  return {ok, block};
}

std::vector<int32_t> Decode(uint32_t kind, bool carries, const std::vector<uint8_t>& block) {
  const LongInfoShape shape = *LongInfoShapeOf(kind, carries);
  // -7 marks elements the decoder does not fill.
  std::vector<int32_t> array(shape.elements, -7);
  DecodeLongInfo(kind, carries, block.data(), array.data());
  return array;
}

// Lays the words out little-endian from the start and leaves the rest 0. The words must fit: four
// bytes each within `blockBytes`.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, size_t blockBytes) {
  std::vector<uint8_t> block(blockBytes, 0);
  size_t i = 0;
  for (uint32_t w : words)
    WriteU32(block.data() + 4 * i++, w);
  return block;
}

TEST(LongInfoShape, SizesByKindAndTheKind3Values) {
  struct Case {
    uint32_t kind;
    bool carries;
    uint32_t blockBytes, elements;
  };
  // Kind 3 is 400 words of 4 bytes, giving four or five elements each. Kinds 4 and 5 are 10 words
  // of five elements, kind 6 is 256 entries of 2 bytes and three elements, and kind 7 is 10 bytes
  // of five flags. `carries` matters to kind 3 alone.
  const Case cases[] = {{1, false, 4, 4},      {2, true, 4, 4},    {3, false, 1600, 1600},
                        {3, true, 1600, 2000}, {4, false, 40, 50}, {5, true, 40, 50},
                        {6, false, 512, 768},  {7, false, 10, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto shape = LongInfoShapeOf(c.kind, c.carries);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->blockBytes, c.blockBytes);
    EXPECT_EQ(shape->elements, c.elements);
  }
  EXPECT_FALSE(LongInfoShapeOf(0, false));
  EXPECT_FALSE(LongInfoShapeOf(8, false));
  EXPECT_FALSE(LongInfoShapeOf(0xFFFFFFFFu, true));
}

TEST(LongInfoShape, WhoCarriesKind3Values) {
  struct Case {
    uint32_t family, version;
    bool carries;
  };
  // Families 8 and 12 carry values even at version 0. Families 3 and 4 start at version 261, which
  // is 0x105, and families 0, 2 and 10 do not have them even at high versions. The last row shows
  // that the version is compared as unsigned.
  const Case cases[] = {{8, 0, true},      {12, 0, true},         {3, 260, false},
                        {3, 261, true},    {4, 0x105, true},      {13, 1042, true},
                        {4, 260, false},   {2, 1042, false},      {0, 9999, false},
                        {10, 9999, false}, {3, 0xFFFFFFFFu, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.version);
    EXPECT_EQ(CarriesKind3Values(c.family, c.version), c.carries);
  }
}

TEST(LongInfoMoment, ReadGivesMonthDayHourMinute) {
  // DeviceTime 0 is 2000-01-01 00:00:00, so an empty block reads as month 1, day 1 and not as
  // zeros.
  EXPECT_EQ(Decode(1, false, {0, 0, 0, 0}), (std::vector<int32_t>{1, 1, 0, 0}));
  std::vector<uint8_t> block(4);
  // The year and the seconds have no element in the array and are dropped.
  WriteU32(block.data(), MakeDeviceTime(7, 12, 31, 23, 59, 58));
  EXPECT_EQ(Decode(2, false, block), (std::vector<int32_t>{12, 31, 23, 59}));
}

TEST(LongInfoMoment, WriteLiesInTheYear2000AndChecksTheDayAgainstTheHostsYear) {
  // 2000-02-29 08:30:00 is DeviceTime 5128200.
  const Built leap = Encode(1, Rules(3, false, kLeapYy), {2, 29, 8, 30});
  EXPECT_TRUE(leap.ok);
  EXPECT_EQ(leap.block, (std::vector<uint8_t>{0x08, 0x40, 0x4E, 0x00}));
  // The time is built in 2000, a leap year, yet the day is tested against the host's year, so
  // February 29 fails when that year is 2025.
  EXPECT_FALSE(Encode(1, Rules(3, false, kCommonYy), {2, 29, 8, 30}).ok);
  EXPECT_TRUE(Encode(2, Rules(3, false, kCommonYy), {2, 28, 8, 30}).ok);
  struct Case {
    std::vector<int32_t> array;
    bool ok;
  };
  const Case cases[] = {
      {{1, 1, 0, 0}, true},   {{12, 31, 23, 59}, true}, {{0, 1, 0, 0}, false},
      {{13, 1, 0, 0}, false}, {{-1, 1, 0, 0}, false},   {{4, 31, 0, 0}, false},
      {{4, 0, 0, 0}, false},  {{1, 1, 24, 0}, false},   {{1, 1, 0, 60}, false},
      {{1, 1, -1, 0}, false},  // a negative hour would wrap the time into the year 2136
      {{1, 1, 0, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.array[0] << " " << c.array[1] << " " << c.array[2] << " " << c.array[3]);
    EXPECT_EQ(Encode(1, Rules(0), c.array).ok, c.ok);
  }
}

TEST(LongInfoTimePairs, Kind3WordsByteByByte) {
  // 08:00 to 17:00: flag 1, value 0, hour1 8, minute1 0, hour2 17, minute2 0.
  const Built plain = Encode(3, Rules(3), {8, 0, 17, 0});
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(std::vector<uint8_t>(plain.block.begin(), plain.block.begin() + 8),
            (std::vector<uint8_t>{0x01, 0x20, 0x20, 0x02, 0x01, 0x00, 0x00, 0x00}))
      << "every other word: the flag alone";
  // With values: five elements a word, the value last.
  const Built valued = Encode(3, Rules(8, true), {8, 0, 17, 0, 3});
  ASSERT_TRUE(valued.ok);
  // The value 3 sits above the flag: 3 << 1 is 6, and 6 + 1 gives the low digit 7.
  EXPECT_EQ(ReadU32(valued.block.data()), 0x02202007u);
  EXPECT_EQ(Decode(3, true, valued.block)[4], 3);
  EXPECT_EQ(Decode(3, false, valued.block)[4], 0) << "without values the next word's hour1";
}

TEST(LongInfoTimePairs, Kind3OrderIsCheckedForSomeFamilies) {
  struct Case {
    int32_t h1, m1, h2, m2;
    bool orderedOk;
  };
  // The second time must be strictly later, but only if neither of them is 00:00.
  const Case cases[] = {
      {8, 0, 8, 0, false},   // equal times fail
      {8, 0, 17, 0, true},   //
      {0, 0, 8, 0, true},    // the first time 0: not tested
      {17, 0, 8, 0, false},  //
      {8, 0, 0, 0, true},    // the second time 0: not tested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h1 << ":" << c.m1 << " " << c.h2 << ":" << c.m2);
    // The order test goes by family alone: families 8 and 12 are checked here although the rules
    // carry no values.
    for (const uint32_t family : {3u, 4u, 8u, 12u, 13u})
      EXPECT_EQ(Encode(3, Rules(family), {c.h1, c.m1, c.h2, c.m2}).ok, c.orderedOk) << family;
    for (const uint32_t family : {0u, 2u, 10u})
      EXPECT_TRUE(Encode(3, Rules(family), {c.h1, c.m1, c.h2, c.m2}).ok) << family;
  }
}

TEST(LongInfoTimePairs, Kind3ValuesBelowSixteenInTheFirstTenGroups) {
  // Eight words make a group, so the first ten groups are words 0 to 79 and their values are
  // elements 4, 9 and so on up to 399.
  std::vector<int32_t> array(2000, 0);
  array[4] = 16;
  EXPECT_FALSE(Encode(3, Rules(8, true), array).ok);
  array[4] = -1;  // would go out as the 9-bit value 511
  EXPECT_FALSE(Encode(3, Rules(8, true), array).ok);
  array[4] = 15;
  EXPECT_TRUE(Encode(3, Rules(8, true), array).ok);
  array[4] = 0;
  array[5 * 80 + 4] = 16;  // word 80, group 10: skipped, sent as 0
  array[5 * 399 + 4] = -1;
  const Built built = Encode(3, Rules(8, true), array);
  ASSERT_TRUE(built.ok);
  // Only the flag is left: neither the 16 nor the -1 past word 79 is refused or sent.
  EXPECT_EQ(ReadU32(built.block.data() + 4 * 80), 1u);
  EXPECT_EQ(ReadU32(built.block.data() + 4 * 399), 1u);
  // A read gives 0 in the value element of words 80 to 399, whatever the block holds.
  const std::vector<int32_t> read = Decode(3, true, std::vector<uint8_t>(1600, 0xFF));
  EXPECT_EQ(read[4], 511);
  EXPECT_EQ(read[5 * 79 + 4], 511);
  EXPECT_EQ(read[5 * 80 + 4], 0);
  // Hours and minutes of these words are still read, and a read does no range check: five set bits
  // give 31 and six give 63.
  EXPECT_EQ(read[5 * 80], 31);
  EXPECT_EQ(read[5 * 80 + 1], 63);
}

TEST(LongInfoTimePairs, FieldsAreReducedToTheirWidthBeforeTheirTests) {
  // An hour of 33 is stored and tested as 1; -1 becomes 31 and fails; a minute of 64 is 0.
  const Built h33 = Encode(4, Rules(0), {0, 33, 64, 2, 0});
  ASSERT_TRUE(h33.ok);
  EXPECT_EQ(Decode(4, false, h33.block)[1], 1);
  EXPECT_EQ(Decode(4, false, h33.block)[2], 0);
  EXPECT_FALSE(Encode(4, Rules(0), {0, -1, 0, 0, 0}).ok);
  // 60 fits in six bits and 24 in five, so these two are not reduced and fail on their range.
  EXPECT_FALSE(Encode(3, Rules(0), {0, 0, 0, 60}).ok);
  EXPECT_FALSE(Encode(3, Rules(0), {24, 0, 0, 0}).ok);
}

TEST(LongInfoTimePairs, Kinds4And5PutTheValueFirst) {
  // The word is 2 << 1, 8 << 10, 30 << 15, 17 << 21, 45 << 26 and the flag, together 0xB62F2005.
  // Only the host's array puts the value first; the bits lie as in kind 3.
  const Built built = Encode(4, Rules(0), {2, 8, 30, 17, 45});
  ASSERT_TRUE(built.ok);
  EXPECT_EQ(std::vector<uint8_t>(built.block.begin(), built.block.begin() + 4),
            (std::vector<uint8_t>{0x05, 0x20, 0x2F, 0xB6}));
  const std::vector<int32_t> read = Decode(4, false, built.block);
  EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 5),
            (std::vector<int32_t>{2, 8, 30, 17, 45}));
  // The highest value is 4 for kind 4 and 5 for kind 5.
  EXPECT_FALSE(Encode(4, Rules(0), {5, 0, 0, 0, 0}).ok);
  EXPECT_TRUE(Encode(4, Rules(0), {4, 0, 0, 0, 0}).ok);
  EXPECT_TRUE(Encode(5, Rules(0), {5, 0, 0, 0, 0}).ok);
  EXPECT_FALSE(Encode(5, Rules(0), {6, 0, 0, 0, 0}).ok);
  // The value in word 9, the last.
  std::vector<int32_t> last(50, 0);
  last[45] = 6;
  EXPECT_FALSE(Encode(5, Rules(0), last).ok);
}

TEST(LongInfoTimePairs, Kind5OrderIsCheckedForFamilies3And4And13) {
  // After the value come 08:00 and 08:00. Equal times pass here, unlike in kind 3.
  const std::vector<int32_t> equal = {0, 8, 0, 8, 0};
  const std::vector<int32_t> reversed = {0, 17, 0, 8, 0};
  for (const uint32_t family : {3u, 4u, 13u}) {
    EXPECT_TRUE(Encode(5, Rules(family), equal).ok) << family;
    EXPECT_FALSE(Encode(5, Rules(family), reversed).ok) << family;
  }
  // Families 8 and 12 have the order test for kind 3 but not for kind 5.
  for (const uint32_t family : {8u, 12u, 0u}) {
    EXPECT_TRUE(Encode(5, Rules(family), equal).ok) << family;
    EXPECT_TRUE(Encode(5, Rules(family), reversed).ok) << family;
  }
  EXPECT_TRUE(Encode(4, Rules(3), reversed).ok) << "kind 4 has no order test";
}

TEST(LongInfoMonthDays, EntriesByteByByteAndTheirChecks) {
  // An entry has 16 bits: month from bit 2 (4 bits), day from bit 6 (5) and value from bit 11 (5).
  // 12 << 2, 25 << 6 and 7 << 11 add up to 0x3E70.
  const Built built = Encode(6, Rules(0), {12, 25, 7, 0, 15, 3});
  ASSERT_TRUE(built.ok);
  EXPECT_EQ(std::vector<uint8_t>(built.block.begin(), built.block.begin() + 6),
            (std::vector<uint8_t>{0x70, 0x3E, 0x00, 0x18, 0x00, 0x00}))
      << "0, 15, 3 goes out as the empty entry with value 3";
  // The day 15 of the second entry is lost: with month 0 the entry counts as empty and keeps its
  // value alone.
  const std::vector<int32_t> read = Decode(6, false, built.block);
  EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 6),
            (std::vector<int32_t>{12, 25, 7, 0, 0, 3}));
  struct Case {
    std::vector<int32_t> entry;
    int32_t yy;
    bool ok;
  };
  // A month or day of 0 makes the entry empty and skips the date checks. The value may be 7 at
  // most, although its field could hold 31.
  const Case cases[] = {
      {{2, 30, 0}, kLeapYy, false},    // February has at most 29 days
      {{2, 29, 0}, kLeapYy, true},     //
      {{2, 29, 0}, kCommonYy, false},  // ... in the host's year
      {{13, 1, 0}, kLeapYy, false},    // tested before it picks a month's length
      {{15, 31, 0}, kLeapYy, false},   //
      {{1, 1, 8}, kLeapYy, false},     //
      {{1, 1, 7}, kLeapYy, true},      //
      {{5, 0, 7}, kLeapYy, true},      // empty
      {{16, 1, 0}, kLeapYy, true},     // the month reduced to 0: empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry[0] << " " << c.entry[1] << " " << c.entry[2]);
    EXPECT_EQ(Encode(6, Rules(0, false, c.yy), c.entry).ok, c.ok);
  }
  // A read takes each field with its width alone: bits 0 and 1 are not read.
  const std::vector<int32_t> full = Decode(6, false, std::vector<uint8_t>(512, 0xFF));
  EXPECT_EQ(std::vector<int32_t>(full.begin(), full.begin() + 3),
            (std::vector<int32_t>{15, 31, 31}));
}

TEST(LongInfoFlags, AnyNonZeroElementSetsItsFlag) {
  const Built built = Encode(7, Rules(0), {1, 0, 5, 0, -1, 0, 0, 0, 0, 2});
  ASSERT_TRUE(built.ok);
  // Elements 0, 2 and 4 give bits 0, 2 and 4, which is 0x15; element 9 is bit 4 of byte 1.
  EXPECT_EQ(built.block[0], 0x15);
  EXPECT_EQ(built.block[1], 0x10);
  EXPECT_EQ(built.block[2], 0x00);
  std::vector<uint8_t> block(10, 0);
  block[0] = 0xE5;  // bits 5 to 7 are not read
  const std::vector<int32_t> read = Decode(7, false, block);
  EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 5),
            (std::vector<int32_t>{1, 0, 1, 0, 0}));
}

// What a read gives, a write of the same context takes and sends back unchanged.
TEST(LongInfoRoundTrip, AReadArrayWritesTheSameBlock) {
  struct Case {
    uint32_t kind;
    uint32_t family;
    bool carries;
    std::vector<uint8_t> block;
  };
  const uint32_t word = 0x02202007u;  // 08:00 to 17:00, value 3
  // The rows use only bits that a read looks at: bits 0 to 4 of a kind 7 byte, and none of the low
  // two bits of a kind 6 entry. Other bits could not come back.
  const Case cases[] = {
      {3, 8, true, Words({word, word, 1}, 1600)},
      {3, 3, false, Words({0x02202001u}, 1600)},
      {4, 0, false, Words({0xB62F2005u}, 40)},
      {6, 0, false, std::vector<uint8_t>{0x70, 0x3E, 0x00, 0x18}},
      {7, 0, false, std::vector<uint8_t>{0x1F, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<uint8_t> block = c.block;
    // Rows list their first bytes only; the rest of the block is filled with zeros.
    block.resize(LongInfoShapeOf(c.kind, c.carries)->blockBytes, 0);
    // Units the write would build as such: time pairs carry their flag.
    if (c.kind == 3 || c.kind == 4) {
      for (size_t i = 0; i < block.size(); i += 4)
        block[i] |= 1;
    }
    const std::vector<int32_t> array = Decode(c.kind, c.carries, block);
    const Built again = Encode(c.kind, Rules(c.family, c.carries), array);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.block, block);
  }
}

}  // namespace
