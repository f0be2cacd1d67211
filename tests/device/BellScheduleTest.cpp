// The bell schedule: the variants by family, version and brand, the block spread into the host's
// planes and built back from them, the checks of a write, and the two exchanges.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "device/BellSchedule.h"
#include "tests/device/DotNetModeScope.h"
#include "tests/support/ContextTest.h"

namespace {

// A block as the device sends it, four bytes to an entry. The bytes differ by position, so a
// swapped plane or a shifted index shows: entry 11 is 12, 11, 22, 0xAB. Up to 24 entries the hours
// and minutes stay valid (at most 23 and 46), so such a block can also be sent back.
std::vector<uint8_t> Entries(uint32_t count) {
  std::vector<uint8_t> block;
  for (uint32_t i = 0; i < count; ++i) {
    block.push_back(static_cast<uint8_t>(i + 1));     // state
    block.push_back(static_cast<uint8_t>(i));         // hour
    block.push_back(static_cast<uint8_t>(i * 2));     // minute
    block.push_back(static_cast<uint8_t>(0xA0 + i));  // fourth byte
  }
  return block;
}

TEST(BellVariants, EntriesAndPlanesByFamilyVersionAndBrand) {
  struct Case {
    uint32_t family, version, brand;
    const char* variant;
    uint32_t entries, plane, planes;
  };
  // Family 3 changes from 12 to 24 entries between versions 261 and 262, while family 10 has 24 at
  // version 0 as well as 5000. An unknown family such as 99 falls back to F0. In F4 the block has
  // 10 entries under either brand and only the plane length differs, 12 or 8.
  const Case cases[] = {
      {0, 0, 0, "F0", 12, 12, 3},   {9, 0, 1, "F0", 12, 12, 3},  {2, 1042, 0, "F0", 12, 12, 3},
      {7, 0, 0, "F0", 12, 12, 3},   {1, 0, 1, "F1", 8, 8, 4},    {4, 0, 0, "F4", 10, 12, 3},
      {5, 0, 1, "F4", 10, 8, 3},    {6, 0, 1, "F4", 10, 8, 3},   {3, 261, 0, "F3", 12, 12, 3},
      {3, 262, 0, "F3", 24, 24, 3}, {13, 0, 0, "F3", 12, 12, 3}, {13, 9999, 1, "F3", 24, 24, 3},
      {8, 0, 0, "F3", 24, 24, 3},   {10, 0, 0, "F3", 24, 24, 3}, {10, 5000, 0, "F3", 24, 24, 3},
      {11, 0, 0, "F3", 24, 24, 3},  {12, 0, 0, "F3", 24, 24, 3}, {99, 0, 0, "F0", 12, 12, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.version << " brand " << c.brand);
    const BellRoute& route = FindBellRoute(c.family, c.version);
    EXPECT_EQ(route.reader, std::string("GetBellTime_") + c.variant);
    EXPECT_EQ(route.writer, std::string("SetBellTime_") + c.variant);
    const BellLayout layout = BellLayoutOf(route, c.brand);
    EXPECT_EQ(layout.entries, c.entries);
    EXPECT_EQ(layout.plane, c.plane);
    EXPECT_EQ(layout.planes, c.planes);
  }
}

// The version matters only in choosing the route; the brand is applied afterwards, to the route's
// layout.
BellLayout LayoutFor(uint32_t family, uint32_t version = 0, uint32_t brand = 0) {
  return BellLayoutOf(FindBellRoute(family, version), brand);
}

TEST(BellSpread, EachVariantLaysOutItsPlanes) {
  const std::vector<uint8_t> block = Entries(24);
  // The bell value passes through all four spreads below and must come out as 3. The block has 24
  // entries even for layouts that use fewer, and the table is refilled with 0xEE before each new
  // layout so that bytes the spread does not write stay visible.
  int32_t value = 3;
  // F0: 12 entries, three planes of 12.
  std::vector<uint8_t> table(96, 0xEE);
  SpreadBellBlock(LayoutFor(0), block.data(), table.data(), value);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[11], 12);
  EXPECT_EQ(table[12 + 11], 11);
  EXPECT_EQ(table[24 + 11], 22);
  EXPECT_EQ(table[36], 0xEE) << "nothing past the table";
  // F1: four planes of 8, the fourth bytes too.
  std::fill(table.begin(), table.end(), 0xEE);
  SpreadBellBlock(LayoutFor(1), block.data(), table.data(), value);
  EXPECT_EQ(table[7], 8);
  EXPECT_EQ(table[8 + 7], 7);
  EXPECT_EQ(table[16 + 7], 14);
  EXPECT_EQ(table[24 + 7], 0xA7);
  EXPECT_EQ(table[32], 0xEE);
  // F4 of the first brand: planes of 12 from 10 entries; bytes 10 and 11 of each become 0.
  std::fill(table.begin(), table.end(), 0xEE);
  SpreadBellBlock(LayoutFor(4, 0, 0), block.data(), table.data(), value);
  for (const size_t i : {10, 11, 22, 23, 34, 35})
    EXPECT_EQ(table[i], 0) << i;
  EXPECT_EQ(table[9], 10);
  EXPECT_EQ(table[24 + 9], 18);
  // F3 with 24 entries.
  std::fill(table.begin(), table.end(), 0xEE);
  SpreadBellBlock(LayoutFor(12), block.data(), table.data(), value);
  EXPECT_EQ(table[23], 24);
  EXPECT_EQ(table[24 + 23], 23);
  EXPECT_EQ(table[48 + 23], 46);
  EXPECT_EQ(table[72], 0xEE);
  EXPECT_EQ(value, 3);
}

TEST(BellSpread, TheSecondBrandOfFamilies4To6CutsTheBellValueToEight) {
  const std::vector<uint8_t> block = Entries(10);
  // Longer than the 24 bytes this layout fills, so that a write behind the last plane would show.
  std::vector<uint8_t> table(36, 0xEE);
  struct Case {
    int32_t in, out;
  };
  // The limit is the 8 entries that a plane holds. A negative value is above it too: -1 comes out
  // as 8, as in an unsigned comparison.
  for (const Case c : {Case{10, 8}, Case{5, 5}, Case{8, 8}, Case{-1, 8}}) {
    int32_t value = c.in;
    SpreadBellBlock(LayoutFor(5, 0, 1), block.data(), table.data(), value);
    EXPECT_EQ(value, c.out) << c.in;
  }
  EXPECT_EQ(table[7], 8);
  EXPECT_EQ(table[8 + 7], 7);
  EXPECT_EQ(table[16 + 7], 14);
  EXPECT_EQ(table[24], 0xEE) << "entries 8 and 9 are not used";
  int32_t value = 200;
  SpreadBellBlock(LayoutFor(4, 0, 0), block.data(), table.data(), value);
  EXPECT_EQ(value, 200) << "the first brand keeps it";
}

// A host table whose planes hold entry i as state s, hour h, minute m.
std::vector<uint8_t> Table(uint32_t plane, uint32_t planes,
                           std::initializer_list<std::vector<uint8_t>> entries) {
  // Turns rows into planes: byte j of entry i goes to j * plane + i. With planes of 12, the first
  // entry {1, 7, 30} lands in bytes 0, 12 and 24. Entries that are short or not given stay 0,
  // which means inactive at 0:00.
  std::vector<uint8_t> table(plane * planes, 0);
  uint32_t i = 0;
  for (const std::vector<uint8_t>& e : entries) {
    for (uint32_t j = 0; j < e.size(); ++j)
      table[j * plane + i] = e[j];
    ++i;
  }
  return table;
}

struct Build {
  bool ok;
  std::vector<uint8_t> block;
};

// Runs the builder on a block of exactly the layout's size. The 0xEE filling makes a byte that the
// builder leaves unwritten differ from one it sets to 0. The table must cover plane * planes
// bytes, since its length is not passed on.
Build BuildFor(const BellLayout& layout, int32_t value, const std::vector<uint8_t>& table) {
  std::vector<uint8_t> block(layout.BlockBytes(), 0xEE);
  const bool ok = BuildBellBlock(layout, value, table.data(), block.data());
  return {ok, block};
}

TEST(BellBuild, EntriesByteByByte) {
  const Build f0 = BuildFor(LayoutFor(0), 2, Table(12, 3, {{1, 7, 30}, {0, 12, 0}}));
  ASSERT_TRUE(f0.ok);
  // Two entries as given and a third that was left out: the fourth byte goes out as 0, because a
  // table of three planes has no source for it.
  EXPECT_EQ(std::vector<uint8_t>(f0.block.begin(), f0.block.begin() + 12),
            (std::vector<uint8_t>{1, 7, 30, 0, 0, 12, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f0.block.size(), 48u);
  // F1: any hour and bell value, the fourth plane's bytes sent.
  const Build f1 = BuildFor(LayoutFor(1), 1000, Table(8, 4, {{1, 99, 70, 0x5A}}));
  ASSERT_TRUE(f1.ok);
  EXPECT_EQ(std::vector<uint8_t>(f1.block.begin(), f1.block.begin() + 4),
            (std::vector<uint8_t>{1, 99, 70, 0x5A}));
  EXPECT_EQ(f1.block.size(), 32u);
  // F4 of the second brand: no time checks, entries 8 and 9 all zero, fourth bytes 0.
  std::vector<uint8_t> planes(24, 0x28);  // every state, hour and minute 40
  const Build f4 = BuildFor(LayoutFor(6, 0, 1), 8, planes);
  ASSERT_TRUE(f4.ok);
  ASSERT_EQ(f4.block.size(), 40u);
  for (uint32_t i = 0; i < 10; ++i) {
    const uint8_t expected = i < 8 ? 0x28 : 0;
    EXPECT_EQ(f4.block[4 * i], expected) << i;
    EXPECT_EQ(f4.block[4 * i + 2], expected) << i;
    EXPECT_EQ(f4.block[4 * i + 3], 0) << i;
  }
  // F4 of the first brand: bytes 10 and 11 of each plane are neither tested nor sent.
  std::vector<uint8_t> twelve = Table(12, 3, {{1, 6, 0}});
  // Byte 22 would be the hour of an entry 10; its 99 would fail the check if the builder went by
  // the plane's length instead of the 10 entries.
  twelve[10] = 1;
  twelve[12 + 10] = 99;
  const Build f4a = BuildFor(LayoutFor(4, 0, 0), 12, twelve);
  ASSERT_TRUE(f4a.ok);
  EXPECT_EQ(f4a.block.size(), 40u);
}

TEST(BellBuild, BellValueRangesByVariant) {
  struct Case {
    BellLayout layout;
    int32_t value;
    bool ok;
  };
  // All entries are inactive at 0:00 and 96 bytes cover the largest table, so only the bell value
  // can decide the result.
  const std::vector<uint8_t> empty(96, 0);
  // The limits follow the variant: the plane length in F0 and F4 (12, or 8 for the second brand),
  // one byte in F3, and none in F1, which takes even -5.
  const Case cases[] = {
      {LayoutFor(0), 12, true},        {LayoutFor(0), 13, false},
      {LayoutFor(0), -1, false},       {LayoutFor(4, 0, 0), 12, true},
      {LayoutFor(4, 0, 0), 13, false}, {LayoutFor(4, 0, 1), 8, true},
      {LayoutFor(4, 0, 1), 9, false},  {LayoutFor(12), 255, true},
      {LayoutFor(12), 256, false},     {LayoutFor(12), -1, false},
      {LayoutFor(1), -5, true},        {LayoutFor(1), INT32_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout.entries << "/" << c.layout.plane << " " << c.value);
    EXPECT_EQ(BuildFor(c.layout, c.value, empty).ok, c.ok);
  }
}

TEST(BellBuild, HoursAndMinutesAreCheckedInEveryEntry) {
  std::vector<uint8_t> table(36, 0);
  table[12 + 11] = 24;  // entry 11's hour
  EXPECT_FALSE(BuildFor(LayoutFor(0), 2, table).ok);
  // The hour is made valid first, so that the minute alone causes the next failure.
  table[12 + 11] = 23;
  table[24 + 11] = 60;
  EXPECT_FALSE(BuildFor(LayoutFor(0), 2, table).ok);
  table[24 + 11] = 59;
  EXPECT_TRUE(BuildFor(LayoutFor(0), 2, table).ok);
  std::vector<uint8_t> wide(72, 0);
  // The last of 24 entries, to show that the check reaches the end of the longer planes too.
  wide[24 + 23] = 24;
  EXPECT_FALSE(BuildFor(LayoutFor(8), 0, wide).ok);
  std::vector<uint8_t> tamsova(24, 0);
  // Byte 8 starts the hour plane here, so entry 0 gets hour 40, which this brand's layout accepts.
  tamsova[8] = 40;
  EXPECT_TRUE(BuildFor(LayoutFor(5, 0, 1), 0, tamsova).ok);
}

TEST(BellBuild, ActiveBellsOfFamily3VariantKeepTheirSpacing) {
  const BellLayout f3 = LayoutFor(11);
  // Two active bells one minute apart: 75 gives a spacing of 60 s (fails), 74 of 59 s.
  const std::vector<uint8_t> minuteApart = Table(24, 3, {{1, 8, 0}, {1, 8, 1}});
  // A gap has to be longer than the spacing: 60 s against 60 s fails, 60 s against 59 s passes.
  EXPECT_FALSE(BuildFor(f3, 75, minuteApart).ok);
  EXPECT_TRUE(BuildFor(f3, 74, minuteApart).ok);
  // At the same time: fails when both are active, whatever the bell value.
  EXPECT_FALSE(BuildFor(f3, 0, Table(24, 3, {{1, 8, 0}, {0}, {2, 8, 0}})).ok);
  // The second entry has the same time but state 0, so it takes no part. In the case above state 2
  // counted as active, just like 1.
  EXPECT_TRUE(BuildFor(f3, 0, Table(24, 3, {{1, 8, 0}, {0, 8, 0}})).ok);
  // The spacing is that of any two entries, in either order.
  EXPECT_FALSE(BuildFor(f3, 255, Table(24, 3, {{1, 12, 0}, {0}, {0}, {1, 11, 57}})).ok);
  // From 11:56 to 12:00 are 240 s, enough for a bell value of 255; the 180 s from 11:57 were not.
  EXPECT_TRUE(BuildFor(f3, 255, Table(24, 3, {{1, 12, 0}, {0}, {0}, {1, 11, 56}})).ok);
  EXPECT_TRUE(BuildFor(LayoutFor(0), 12, Table(12, 3, {{1, 8, 0}, {1, 8, 0}})).ok)
      << "no spacing test in the other variants";
}

// These tests go through the exported functions. A script lists the link calls in the order
// expected, so it must be installed before the export is called, and the check that it is done
// comes right after.
class BellTransfer : public ContextTest {};

TEST_F(BellTransfer, ReadIsCommandThenTheBlockThenTheReplyCarryingTheBellValue) {
  DeviceContext& context = Make(3, 262);
  const std::vector<uint8_t> block = Entries(24);
  // Version 262 of family 3 has 24 entries, a block of 96 bytes. The block comes before the reply,
  // so the reader has to hold it until the reply decides whether the table may be written.
  LinkScript().Select(kMachine).Command(288, 0, 0).ReceiveData(block).Reply(1, 77).Install();
  int32_t value = 0;
  std::vector<uint8_t> table(72, 0xEE);
  EXPECT_EQ(_GetBellTime(kMachine, &value, table.data()), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(table[23], 24);
  // Refused: the bell value is the reply's, the table untouched.
  std::fill(table.begin(), table.end(), 0xEE);
  LinkScript().Select(kMachine).Command(288, 0, 0).ReceiveData(block).Reply(0, 5).Install();
  EXPECT_EQ(_GetBellTime(kMachine, &value, table.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(table[0], 0xEE);
  // A block that does not arrive: lastError 3, no reply awaited.
  value = 1;
  // Nothing follows the failed block in the script, so waiting for a reply would not match it. The
  // bell value keeps its 1, since it is taken from the reply.
  LinkScript().Select(kMachine).Command(288, 0, 0).ReceiveData(96, {}).Fails().Install();
  EXPECT_EQ(_GetBellTime(kMachine, &value, table.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 3u);
  EXPECT_EQ(value, 1);
}

TEST_F(BellTransfer, WriteIsCommandWithTheBellValueThenTheBlockThenTheReply) {
  DeviceContext& context = Make(9);
  const std::vector<uint8_t> table = Table(12, 3, {{1, 7, 30}});
  std::vector<uint8_t> block(48, 0);
  block[0] = 1;
  block[1] = 7;
  block[2] = 30;
  // Family 9 uses F0, so 12 entries make 48 bytes. The bell value travels as the command's first
  // parameter and not in the block; 12 is the highest that F0 allows.
  LinkScript().Select(kMachine).Command(289, 12, 0).SendData(block).Reply(1, 0).Install();
  EXPECT_EQ(_SetBellTime(kMachine, 12, table.data()), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  LinkScript().Select(kMachine).Command(289, 12, 0).SendData(block).Reply(0, 0).Install();
  EXPECT_EQ(_SetBellTime(kMachine, 12, table.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // A failed check: nothing selected or sent.
  for (const int32_t bad : {13, -1}) {
    // An empty script: the values are tested before the machine is selected, so a refused write
    // has no effect on the device.
    LinkScript().Install();
    EXPECT_EQ(_SetBellTime(kMachine, bad, table.data()), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
  }
}

TEST_F(BellTransfer, TheBrandPicksTheFamily4Layout) {
  DeviceContext& context = Make(4);
  context.brand = 1;
  // Ten entries arrive but only eight are spread, and the reply's 10 is cut to 8. With brand 0 the
  // same block would put state 9 into byte 8, where this layout has the first hour, 0.
  LinkScript().Select(kMachine).Command(288, 0, 0).ReceiveData(Entries(10)).Reply(1, 10).Install();
  int32_t value = 0;
  std::vector<uint8_t> table(36, 0xEE);
  EXPECT_EQ(_GetBellTime(kMachine, &value, table.data()), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(value, 8);
  EXPECT_EQ(table[8], 0);  // the hour plane starts at 8
  EXPECT_EQ(table[24], 0xEE);
}

TEST_F(BellTransfer, NullPointersAndDotNetMode) {
  DeviceContext& context = Make(0);
  int32_t value = 0;
  std::vector<uint8_t> table(36, 0);
  // One empty script covers all three calls: a null pointer is refused before the link is used.
  LinkScript().Install();
  EXPECT_EQ(_GetBellTime(kMachine, nullptr, table.data()), 0);
  EXPECT_EQ(_GetBellTime(kMachine, &value, nullptr), 0);
  EXPECT_EQ(_SetBellTime(kMachine, 0, nullptr), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 4u);

  // From here on the table argument is the address of a pointer to the table and no longer the
  // table itself, for reading and writing alike.
  DotNetModeScope dotNet;
  uint8_t* pointer = table.data();
  uint8_t* indirect = reinterpret_cast<uint8_t*>(&pointer);
  LinkScript().Select(kMachine).Command(288, 0, 0).ReceiveData(Entries(12)).Reply(1, 3).Install();
  EXPECT_EQ(_GetBellTime(kMachine, &value, indirect), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(table[11], 12);
  // The table still holds what the read above spread, so writing it back must give the same block
  // except for the fourth bytes, which have no plane in this layout.
  std::vector<uint8_t> block = Entries(12);
  for (size_t i = 3; i < block.size(); i += 4)
    block[i] = 0;  // the fourth bytes go out as 0
  LinkScript().Select(kMachine).Command(289, 3, 0).SendData(block).Reply(1, 0).Install();
  EXPECT_EQ(_SetBellTime(kMachine, 3, indirect), 1);
  EXPECT_SCRIPT_DONE();
  // The argument itself is not null, but the pointer it leads to is. That has to be refused like a
  // null table, again before the link is used.
  uint8_t* none = nullptr;
  LinkScript().Install();
  EXPECT_EQ(_SetBellTime(kMachine, 3, reinterpret_cast<uint8_t*>(&none)), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 4u);
}

}  // namespace
