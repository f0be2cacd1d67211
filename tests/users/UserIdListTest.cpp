// The user-id list through its exports: every reader and record size, the fetch outputs, the
// routes, the bounds on the terminal's counts, and a fault at every step.
#include <algorithm>
#include <functional>
#include <string>

#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"
#include "users/UserIdRecords.h"
#include "users/UserIdRoutes.h"

namespace {

// The five outputs of one fetch, compared as a whole, so a value stored in the wrong output fails
// the test.
struct Entry {
  uint32_t enroll = 0, machine = 0, backup = 0, privilege = 0, enable = 0;
  bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print the fields instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.enroll << ", " << e.machine << ", " << e.backup << ", " << e.privilege
             << ", " << e.enable << "}";
}

// Takes the next entry of the list. The position is kept in the device context, so repeated calls
// walk through the entries that the last _ReadAllUserID stored.
bool Fetch(Entry* e) {
  return _GetAllUserID(ContextTest::kMachine, &e->enroll, &e->machine, &e->backup, &e->privilege,
                       &e->enable) != 0;
}

// An 8-byte entry.
Bytes U8(uint32_t enroll, uint8_t backup, uint8_t privilege, uint8_t enable) {
  Bytes b;
  // The layout is the enrolment number in four bytes, a filler byte, then backup number, privilege
  // and enable byte. The filler 0xEE turns up in no expected entry, so a decoder that is off by
  // one byte is caught. The comma makes b itself the value returned.
  return b.U32(enroll).U8(0xEE).U8(backup).U8(privilege).U8(enable), b;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The query and read of n entries: 274 (0, 0) for the total, 274 (1, total), the block.
LinkScript QueryAndRead(uint32_t total, uint32_t n, const std::vector<uint8_t>& entries) {
  // Returned without being installed, so that a test can run it as it stands or hand it to
  // ForEachLinkFault. The two counts may differ: total is just echoed in the second command, while
  // n says how many entries the block holds.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(274, 0, 0).Reply(1, total);
  return s.Command(274, 1, total).Reply(1, n).ReceiveBulk(entries);
}

class UserIdList : public ContextTest {};

TEST_F(UserIdList, EightByteEntries) {
  DeviceContext& context = Make(5);
  // The three entries cover the lowest and highest enrolment numbers, and enable bytes with and
  // without bit 4: 0x15 gives 256 + 5 + 1 = 262, and 0x05 gives 5 + 1 = 6.
  const std::vector<uint8_t> entries =
      Join({U8(1, 0, 0, 0).get(), U8(65535, 10, 4, 0x15).get(), U8(300, 17, 1, 0x05).get()});
  QueryAndRead(3, 3, entries).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.userIds.count, 3u);
  // A fetch that hands out an entry selects the terminal once. Three steps serve four fetches,
  // because the one past the end stops with lastError 6 before any link call.
  LinkScript().Select(kMachine).Select(kMachine).Select(kMachine).Install();
  Entry e;
  ASSERT_TRUE(Fetch(&e));
  EXPECT_EQ(e, (Entry{1, kMachine, 0, 0, 1}));
  ASSERT_TRUE(Fetch(&e));
  EXPECT_EQ(e, (Entry{65535, kMachine, 10, 4, 262}));
  ASSERT_TRUE(Fetch(&e));
  EXPECT_EQ(e, (Entry{300, kMachine, 17, 1, 6}));
  EXPECT_FALSE(Fetch(&e));
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_SCRIPT_DONE();
  // A list read for another machine number: 4, also at the end of the list.
  context.userIds.machine = kMachine + 1;
  // The cursor is still at the end, so 4 instead of 6 shows that the owner of the list is checked
  // first.
  EXPECT_FALSE(Fetch(&e));
  EXPECT_EQ(context.lastError, 4u);
}

TEST_F(UserIdList, TwelveByteEntriesCarryTheIdsHighWord) {
  for (const auto& [family, version] :
       {std::pair<uint32_t, uint32_t>{8, 1}, {2, 18}, {3, 786}, {13, 786}, {7, 16}, {7, 300}}) {
    SCOPED_TRACE(testing::Message() << family << " " << version);
    Make(family, version);
    // Two 32-bit words, a filler byte, then backup number 3, privilege 2 and the enable byte. The
    // second word, 5, comes out in the machine output, where an 8-byte entry gives the machine
    // number instead.
    const std::vector<uint8_t> entry = Bytes().U32(7).U32(5).U8(0).U8(3).U8(2).U8(0x10);
    QueryAndRead(1, 1, entry).Install();
    EXPECT_EQ(_ReadAllUserID(kMachine), 1);
    LinkScript().Select(kMachine).Install();
    Entry e;
    ASSERT_TRUE(Fetch(&e));
    EXPECT_EQ(e, (Entry{7, 5, 3, 2, 257}));
    EXPECT_SCRIPT_DONE();
    Registry()->Clear();
  }
}

TEST_F(UserIdList, BigIdEntriesLeaveTheirIdInLastBigUserId) {
  struct Case {
    uint32_t family, version, size;
    UInt128 id;
  };
  // The last four bytes of an entry are the filler, backup number, privilege and enable byte, and
  // the rest is the id: (16 - 4) / 4 = 3 words, or (20 - 4) / 4 = 4 on family 12.
  const Case cases[] = {
      {2, 1042, 16, UInt128{{0x11111111, 0x22222222, 0x33333333, 0}}},
      {3, 1042, 16, UInt128{{1, 2, 3, 0}}},
      {13, 1042, 16, UInt128{{4, 5, 6, 0}}},
      {12, 0, 20, UInt128{{0xFFFFFFFF, 0x01020304, 0xA0B0C0D0, 0x80000001}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    DeviceContext& context = Make(c.family, c.version);
    Bytes entries;
    for (int i = 0; i < 2; ++i) {
      // Adding i to each word makes the second entry's id differ in every word. The words are 32
      // bits wide and wrap on their own: 0xFFFFFFFF + 1 is 0, with no carry into the next.
      for (uint32_t w = 0; w < (c.size - 4) / 4; ++w)
        entries.U32(c.id.words[w] + i);
      entries.U8(0xEE).U8(i).U8(4).U8(0x30);
    }
    QueryAndRead(2, 2, entries).Install();
    EXPECT_EQ(_ReadAllUserID(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    LinkScript().Select(kMachine).Select(kMachine).Install();
    for (uint32_t i = 0; i < 2; ++i) {
      // The 9s must all be replaced. With a 16-byte entry the fourth word is not in the record and
      // has to be set to 0, not left over from before.
      context.lastBigUserId = UInt128{{9, 9, 9, 9}};
      Entry e;
      ASSERT_TRUE(Fetch(&e));
      // The enrolment and machine outputs are both 1 whatever the id is; the id itself is found in
      // the context.
      EXPECT_EQ(e, (Entry{1, 1, i, 4, 257}));
      UInt128 expected = c.id;
      for (uint32_t w = 0; w < (c.size - 4) / 4; ++w)
        expected.words[w] += i;
      EXPECT_EQ(context.lastBigUserId, expected);
    }
    EXPECT_SCRIPT_DONE();
    // A failed fetch leaves it.
    Entry e;
    // With the cursor back on the second entry there is something to fetch, so the refusal comes
    // from the machine number alone.
    context.userIds.cursor = 1;
    context.userIds.machine = kMachine + 1;
    EXPECT_FALSE(Fetch(&e));
    EXPECT_EQ(context.lastError, 4u);
    // What is left is the id of the second entry, whose words are one above those of the case; a
    // 16-byte id has 0 here.
    EXPECT_EQ(context.lastBigUserId.words[3], c.size == 20 ? c.id.words[3] + 1 : 0u);
    Registry()->Clear();
  }
}

TEST_F(UserIdList, NothingToRead) {
  DeviceContext& context = Make(0);
  // A total of 0 ends the read after the first reply, without the second command. The call still
  // returns 1, and lastError 6 tells that nothing is there.
  LinkScript().Select(kMachine).Command(274, 0, 0).Reply(1, 0).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 6u);
  LinkScript().Install();
  // Filled with 1s to show that a failed fetch leaves the outputs as they were.
  Entry e{1, 1, 1, 1, 1};
  EXPECT_FALSE(Fetch(&e));
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_EQ(e, (Entry{1, 1, 1, 1, 1}));
  // A total above 0 and no entry sent: a receive of length 0, lastError 0.
  QueryAndRead(4, 0, {}).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.userIds.count, 0u);
}

TEST_F(UserIdList, FamilyTenStreamsBatchesWhenItsVersionHasTheBit) {
  // 0x2000 is bit 13 of the version, and it selects the reader that takes batches.
  DeviceContext& context = Make(10, 0x2000);
  const std::vector<uint8_t> first = Join({U8(1, 0, 0, 0).get(), U8(2, 1, 0, 0).get()});
  const std::vector<uint8_t> second =
      Join({U8(3, 0, 0, 0).get(), U8(4, 0, 0, 0).get(), U8(5, 11, 2, 1).get()});
  LinkScript s;
  // A single command is sent. Each reply then gives the size of the batch behind it, not a total,
  // and the stream ends with a reply whose count is 0.
  s.Select(kMachine).Command(274, 0, 0).Reply(1, 2).ReceiveBulk(first);
  s.Reply(1, 3).ReceiveBulk(second).Reply(1, 0).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.userIds.count, 5u);
  LinkScript()
      .Select(kMachine)
      .Select(kMachine)
      .Select(kMachine)
      .Select(kMachine)
      .Select(kMachine)
      .Install();
  Entry e;
  for (uint32_t i = 1; i <= 5; ++i) {
    ASSERT_TRUE(Fetch(&e));
    EXPECT_EQ(e.enroll, i);
  }
  // The last entry of the second batch: its enable byte 1 becomes 2.
  EXPECT_EQ(e, (Entry{5, kMachine, 11, 2, 2}));
  // No batch at all: 1 with lastError 6.
  LinkScript().Select(kMachine).Command(274, 0, 0).Reply(1, 0).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_EQ(context.userIds.count, 0u);
  // A batch refused.
  LinkScript()
      .Select(kMachine)
      .Command(274, 0, 0)
      .Reply(1, 2)
      .ReceiveBulk(first)
      .Reply(0, 2)
      .Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.userIds.count, 0u);  // the entries of a read that failed are not handed out
  // Without the bit (low 12 bits 2048 and up make no difference): the query and read.
  Registry()->Clear();
  // 0x0800 is bit 11, so bit 13 is clear and the usual two commands are expected.
  Make(10, 0x0800);
  QueryAndRead(1, 1, U8(6, 0, 0, 0)).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(UserIdList, BatchesGrowTheStorageKeepingTheEntriesBeforeThem) {
  DeviceContext& context = Make(10, 0x2000);
  // Batches of 3, 1, 1, 600 and 1 entries: the storage grows past what came (to twice the
  // entries before the last batch), then is trimmed to them.
  const uint32_t batches[] = {3, 1, 1, 600, 1};
  LinkScript s;
  s.Select(kMachine).Command(274, 0, 0);
  // Numbers run on across the batches, so that an entry lost or moved when the storage grows
  // breaks the sequence checked below.
  uint32_t enroll = 1;
  for (const uint32_t n : batches) {
    Bytes entries;
    for (uint32_t i = 0; i < n; ++i)
      entries.U32(enroll++).U8(0).U8(i % 10).U8(0).U8(0);
    s.Reply(1, n).ReceiveBulk(entries);
  }
  s.Reply(1, 0).Install();
  ASSERT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.userIds.count, 606u);
  // 606 entries of 8 bytes are 4848 bytes: no spare room may stay behind the last entry.
  EXPECT_EQ(context.dataBuffer.size(), 606u * 8);
  LinkScript fetches;
  for (int i = 0; i < 606; ++i)
    fetches.Select(kMachine);
  fetches.Install();
  Entry e;
  for (uint32_t i = 1; i <= 606; ++i) {
    ASSERT_TRUE(Fetch(&e));
    ASSERT_EQ(e.enroll, i);
  }
  // The fetch after the last entry must find the end of the list, not leftover storage.
  EXPECT_FALSE(Fetch(&e));
}

TEST_F(UserIdList, VersionFiveFortyFiveReadsExactlyTenBatches) {
  for (const uint32_t family : {3u, 13u}) {
    SCOPED_TRACE(family);
    DeviceContext& context = Make(family, 545);
    LinkScript s;
    // The announced 9 is echoed in the second command, but does not decide how many entries are
    // read.
    s.Select(kMachine).Command(274, 0, 0).Reply(1, 9).Command(274, 1, 9);
    uint32_t enroll = 1;
    // Empty batches lie between the filled ones, so a reader that took a count of 0 for the end,
    // as the family 10 stream does, would miss the last four entries.
    const uint32_t batches[10] = {2, 0, 0, 1, 0, 0, 0, 0, 0, 3};
    for (const uint32_t n : batches) {
      s.Reply(1, n);
      // An empty batch is a reply alone, with no block to receive. The query and read differs
      // here: it makes a receive of length 0.
      if (n == 0) continue;
      Bytes entries;
      for (uint32_t i = 0; i < n; ++i)
        entries.U32(enroll++).U32(0);
      s.ReceiveBulk(entries);
    }
    s.Install();
    EXPECT_EQ(_ReadAllUserID(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.userIds.count, 6u);  // the sum of the ten, not the 9 first announced
    LinkScript steps;
    for (int i = 0; i < 6; ++i)
      steps.Select(kMachine);
    steps.Install();
    Entry e;
    for (uint32_t i = 1; i <= 6; ++i) {
      ASSERT_TRUE(Fetch(&e));
      EXPECT_EQ(e.enroll, i);
    }
    // Ten empty batches after a total above 0: 1 with lastError 0 and no entry.
    LinkScript empty;
    empty.Select(kMachine).Command(274, 0, 0).Reply(1, 4).Command(274, 1, 4);
    for (int i = 0; i < 10; ++i)
      empty.Reply(1, 0);
    empty.Install();
    EXPECT_EQ(_ReadAllUserID(kMachine), 1);
    // This also shows that all ten replies were taken, although none brought an entry.
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.userIds.count, 0u);
    // A total of 0: 6, and no second command.
    LinkScript().Select(kMachine).Command(274, 0, 0).Reply(1, 0).Install();
    EXPECT_EQ(_ReadAllUserID(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 6u);
    Registry()->Clear();
  }
}

TEST_F(UserIdList, CountsThatWouldNotFitTheRecordStorageReceiveNothing) {
  // 2,000,001 entries of 8 bytes, 800,001 of 20: one more than 16,000,000 bytes hold.
  DeviceContext& context = Make(0);
  // The total of 5 is harmless. The limit applies to the count in the second reply: 2,000,001 * 8
  // = 16,000,008 bytes, and no receive may follow it.
  LinkScript()
      .Select(kMachine)
      .Command(274, 0, 0)
      .Reply(1, 5)
      .Command(274, 1, 5)
      .Reply(1, 2000001)
      .Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 3u);
  Registry()->Clear();
  DeviceContext& big = Make(12);
  LinkScript()
      .Select(kMachine)
      .Command(274, 0, 0)
      .Reply(1, 5)
      .Command(274, 1, 5)
      .Reply(1, 800001)
      .Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  // The limit is in bytes, not entries: with 20-byte entries it is passed at 800,001 * 20 =
  // 16,000,020.
  EXPECT_EQ(big.lastError, 3u);
  // The running total of the batches is bounded the same way: the batch that would pass the
  // bound is not received.
  Registry()->Clear();
  DeviceContext& stream = Make(10, 0x2000);
  LinkScript s;
  s.Select(kMachine).Command(274, 0, 0).Reply(1, 2).ReceiveBulk(Records(2, 8));
  // 1,999,999 entries would fit by themselves, but with the 2 already received they make
  // 2,000,001.
  s.Reply(1, 1999999).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(stream.lastError, 3u);
  // The two entries that did arrive are dropped with the read that failed.
  EXPECT_EQ(stream.userIds.count, 0u);
  Registry()->Clear();
  DeviceContext& ten = Make(3, 545);
  LinkScript t;
  t.Select(kMachine).Command(274, 0, 0).Reply(1, 9).Command(274, 1, 9);
  // The first batch is really delivered, 1,000,000 * 8 bytes. The second then brings the sum to
  // 2,000,001 entries, so the running total has to be tested in this reader as well.
  t.Reply(1, 1000000).ReceiveBulk(8000000, std::vector<uint8_t>(8000000, 1));
  t.Reply(1, 1000001).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(ten.lastError, 3u);
}

TEST_F(UserIdList, AReadDiscardsTheLogsRecords) {
  DeviceContext& context = Make(0);
  // Both counts are set by hand, so it is the read of the user list that takes them back to 0.
  context.glog.count = 10;
  context.slog.count = 3;
  QueryAndRead(1, 1, U8(6, 0, 0, 0)).Install();
  EXPECT_EQ(_ReadAllUserID(kMachine), 1);
  EXPECT_EQ(context.glog.count, 0u);
  EXPECT_EQ(context.slog.count, 0u);
}

TEST_F(UserIdList, NullOutputsAreSkipped) {
  Make(0);
  QueryAndRead(1, 1, U8(6, 2, 3, 4)).Install();
  ASSERT_EQ(_ReadAllUserID(kMachine), 1);
  LinkScript().Select(kMachine).Install();
  uint32_t backup = 0;
  // Just the backup number is asked for. The entry's other values are all nonzero, so a value
  // stored in the wrong output would not pass for 2.
  EXPECT_EQ(_GetAllUserID(kMachine, nullptr, nullptr, &backup, nullptr, nullptr), 1);
  EXPECT_EQ(backup, 2u);
}

TEST_F(UserIdList, AFaultAtEveryStepOfEachReader) {
  struct Case {
    const char* what;
    uint32_t family, version;
    LinkScript script;
  };
  // Two filled batches and the closing 0, so that faults also fall after some entries have been
  // stored.
  LinkScript stream;
  stream.Select(kMachine).Command(274, 0, 0).Reply(1, 1).ReceiveBulk(Records(1, 8));
  stream.Reply(1, 2).ReceiveBulk(Records(2, 8)).Reply(1, 0);
  LinkScript ten;
  ten.Select(kMachine).Command(274, 0, 0).Reply(1, 3).Command(274, 1, 3).Reply(1, 3);
  ten.ReceiveBulk(Records(3, 8));
  // Nine empty replies after the one with three entries make up the ten that this reader expects.
  for (int i = 0; i < 9; ++i)
    ten.Reply(1, 0);
  const Case cases[] = {
      {"query and read", 0, 0, QueryAndRead(2, 2, Records(2, 8))},
      {"query and read of 20-byte entries", 12, 0, QueryAndRead(2, 2, Records(2, 20))},
      {"batch stream", 10, 0x2000, stream},
      {"ten batches", 3, 545, ten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceContext& context = Make(c.family, c.version);
    ForEachLinkFault(
        c.script,
        [&] {
          // Put back before every run: a stale count and a foreign owner show afterwards which of
          // them the failed read changed.
          context.userIds.count = 1;
          context.userIds.machine = 99;
          EXPECT_EQ(_ReadAllUserID(kMachine), 0);
        },
        [&](size_t index, uint32_t op) {
          EXPECT_EQ(context.lastError, FailureErrorFor(op));
          EXPECT_EQ(context.userIds.machine, kMachine);  // the owner is set at the opening
          // Before the first entries arrived the count stays; after, nothing is handed out.
          const bool received = index > FirstStep(c.script, kOpReceiveBulk);
          EXPECT_EQ(context.userIds.count,
                    received || index == FirstStep(c.script, kOpReceiveBulk) ? 0u : 1u);
        });
    // Refused at each tested reply: lastError 5.
    Registry()->Clear();
  }
}

TEST(UserIdRecords, EnableValues) {
  struct Case {
    uint8_t byte;
    uint32_t value;
  };
  // With bit 4 clear the value is the byte plus 1: 0xEF is 239 and gives 240. With bit 4 set, the
  // top three bits are dropped and the value is 256 plus the low four bits plus 1: 0x13 gives 256
  // + 3 + 1 = 260, and 0xFF gives the same 272 as 0x1F.
  for (const Case c :
       {Case{0, 1}, Case{1, 2}, Case{0x10, 257}, Case{0x13, 260}, Case{0x20, 33}, Case{0x30, 257},
        Case{0x15, 262}, Case{0x05, 6}, Case{0x1F, 272}, Case{0xFF, 272}, Case{0xEF, 240}}) {
    EXPECT_EQ(EnableValue(c.byte), c.value) << int{c.byte};
  }
}

// A route ties together the reader, the record size and the decoder. They have to agree, because
// the decoder steps through the bytes that the reader stored. In this table the size fixes the
// decoder: 8, 12, 16 and 20 bytes each have their own.
TEST(UserIdRoutes, EachFamilyAndVersion) {
  struct Case {
    uint32_t family, version;
    const char* reader;
    uint32_t size;
    const char* decoder;
  };
  // Versions are matched in different ways. Family 8 has 12-byte entries at version 1 but not at
  // 2, and 786 counts for family 3 but not for family 2. Family 7 changes between 15 and 16 and
  // stays changed above. Family 10 goes by bit 13, which 0x3FFF has and 0x1FFF lacks. Whatever
  // matches nothing, such as family 99, falls back to 8-byte entries.
  const Case cases[] = {
      {3, 545, "ReadAllUserID_F3V545", 8, "GetAllUserID_F0"},
      {13, 545, "ReadAllUserID_F3V545", 8, "GetAllUserID_F0"},
      {8, 1, "ReadAllUserID_Sized", 12, "GetAllUserID_F2V18"},
      {8, 2, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {3, 786, "ReadAllUserID_Sized", 12, "GetAllUserID_F2V18"},
      {2, 18, "ReadAllUserID_Sized", 12, "GetAllUserID_F2V18"},
      {2, 786, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {3, 1042, "ReadAllUserID_Sized", 16, "GetAllUserID_F2V1042"},
      {13, 1042, "ReadAllUserID_Sized", 16, "GetAllUserID_F2V1042"},
      {2, 1042, "ReadAllUserID_Sized", 16, "GetAllUserID_F2V1042"},
      {7, 15, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {7, 16, "ReadAllUserID_Sized", 12, "GetAllUserID_F2V18"},
      {12, 5, "ReadAllUserID_F12", 20, "GetAllUserID_F12"},
      {10, 0x2000, "ReadAllUserID_F10", 8, "GetAllUserID_F0"},
      {10, 0x3FFF, "ReadAllUserID_F10", 8, "GetAllUserID_F0"},
      {10, 0x1FFF, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {0, 1042, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {3, 512, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
      {99, 0, "ReadAllUserID_Sized", 8, "GetAllUserID_F0"},
  };
  for (const Case& c : cases) {
    // The lookup needs the two numbers alone, so the routes can be checked without a device
    // context or a link script.
    const UserIdRoute& route = FindUserIdRoute(c.family, c.version);
    EXPECT_EQ(route.readerName, c.reader) << c.family << " " << c.version;
    EXPECT_EQ(route.recordSize, c.size) << c.family << " " << c.version;
    EXPECT_EQ(route.decoderName, c.decoder) << c.family << " " << c.version;
  }
}

}  // namespace
