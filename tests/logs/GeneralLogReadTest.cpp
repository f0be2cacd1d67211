// The general-log reads through their exports, exchange by exchange.
#include <algorithm>
#include <functional>

#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"
#include "tests/support/ResourceFaults.h"

namespace {

// The new-records read up to the reply announcing n records.
LinkScript NewReadHead(uint32_t total, uint32_t mark, uint32_t count, uint32_t start, uint32_t n,
                       uint32_t readCode = 263) {
  // The script spells out both commands, so a test passes in the numbers it expects the read to
  // compute. NewReadHead(10, 4, 6, 5, 6) means a total of 10 with the mark at 4, so the read must
  // ask for 6 records starting at 5.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(262, 0, 0).Reply(1, total).ReceiveData(Le32({mark}));
  s.Command(readCode, 1, count).SendData(Le32({start})).Reply(1, n);
  return s;
}

// The all-records read up to the reply announcing n records.
LinkScript AllReadHead(uint32_t total, uint32_t n, uint32_t code = 263) {
  // The same command code goes out twice, first with zeros to learn the total, then with that
  // total as the count and 1 as the start. No read mark is exchanged on this path.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(code, 0, 0).Reply(1, total);
  s.Command(code, 1, total).SendData(Le32({1})).Reply(1, n);
  return s;
}

// The echo (unless left out) and the final reply.
LinkScript& Tail(LinkScript& s, uint32_t n, uint32_t last = 0, bool echo = true,
                 uint32_t status = 1) {
  // The echo carries back n, the count from the reply before the records, even when fewer records
  // arrived. The script is changed in place and returned, so callers can chain Install or ignore
  // the result.
  if (echo) s.SendData(Le32({n}));
  return s.Reply(status, last);
}

class GeneralLogRead : public ContextTest {};

// With 10 records and the mark at 4, the unread ones are 5 to 10: count 10 - 4 = 6, start 4 + 1 =
// 5. The cursor must be back at 0 so that the next fetch begins with the first record received.
TEST_F(GeneralLogRead, NewRecordsAfterTheReadMark) {
  DeviceContext& context = Make(0);
  const std::vector<uint8_t> records = Records(6, 8);
  LinkScript s = NewReadHead(10, 4, 6, 5, 6);
  s.ReceiveBulk(records);
  Tail(s, 6).Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.glog.count, 6u);
  EXPECT_EQ(context.glog.cursor, 0u);
  EXPECT_EQ(context.glog.machine, kMachine);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
}

TEST_F(GeneralLogRead, StartAndCountFollowTheFlagAndTheMark) {
  struct Case {
    uint32_t readNewOnly, total, mark, count, start;
  };
  // With a non-zero flag the read asks for total - mark records from mark + 1, and with flag 0 for
  // total records from 1. In the third row 3 - 5 is -2, which is 0xFFFFFFFE in 32 bits, and this
  // count is sent as it is.
  const Case cases[] = {
      {0, 10, 4, 10, 1},          // all records: the mark is not used
      {0, 3, 5, 3, 1},            // also with a mark above the total
      {1, 3, 5, 0xFFFFFFFEu, 6},  // mark above the total: the difference mod 2^32
      {7, 10, 3, 7, 4},           // any non-zero flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.readNewOnly << " " << c.total << " " << c.mark);
    DeviceContext& context = Make(0);
    // The mark is part of the script for flag 0 too, because command 262 delivers it whether or
    // not it is used. The terminal announces 2 records in every row, a number that differs from
    // each requested count.
    LinkScript s = NewReadHead(c.total, c.mark, c.count, c.start, 2);
    s.ReceiveBulk(Records(2, 8));
    Tail(s, 2).Install();
    EXPECT_EQ(_ReadGeneralLogData(kMachine, c.readNewOnly), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.readNewOnly, c.readNewOnly);
    EXPECT_EQ(context.glog.count, 2u);  // what the terminal announced, not what was asked
    Registry()->Clear();
  }
}

TEST_F(GeneralLogRead, NothingToReadEndsAfterTheFirstReply) {
  // A total of 0, and a read mark equal to the total: no command 263.
  for (const uint32_t mark : {0u, 9u}) {
    SCOPED_TRACE(mark);
    const uint32_t total = mark;
    DeviceContext& context = Make(0);
    // These leftovers tell a reset from an untouched field: the list must drop from 3 and 1 to 0
    // and 0, while the format stays 1 because no final reply arrives to set it.
    context.glog.count = 3;
    context.glog.cursor = 1;
    context.glogExtendedFormat = 1;
    LinkScript()
        .Select(kMachine)
        .Command(262, 0, 0)
        .Reply(1, total)
        .ReceiveData(Le32({mark}))
        .Install();
    // An empty result counts as success, so the return value is 1 and the caller learns of it
    // through lastError 6.
    EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 6u);
    EXPECT_EQ(context.glog.count, 0u);
    EXPECT_EQ(context.glog.cursor, 0u);
    EXPECT_EQ(context.glogExtendedFormat, 1u);
    LinkScript().Install();
    // The odd start value shows that a fetch from the empty list leaves its output alone when it
    // returns 0.
    int32_t mode = -5;
    EXPECT_EQ(_GetGeneralLogData(kMachine, nullptr, nullptr, nullptr, &mode, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(context.lastError, 6u);
    EXPECT_EQ(mode, -5);
    Registry()->Clear();
  }
  // The all-records read with a total of 0.
  DeviceContext& context = Make(0);
  LinkScript().Select(kMachine).Command(263, 0, 0).Reply(1, 0).Install();
  EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 6u);
}

TEST_F(GeneralLogRead, ARefusalEndsTheReadWithLastError5) {
  DeviceContext& context = Make(0);
  // 262 refused: its block is still received.
  LinkScript().Select(kMachine).Command(262, 0, 0).Reply(0, 10).ReceiveData(Le32({4})).Install();
  // The status is acted on after the mark block has been taken in. If the read stopped at the
  // refusal, those 4 bytes would remain on the link and be taken for part of the next exchange.
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // Refused without its block: that receive times out.
  LinkScript()
      .Select(kMachine)
      .Command(262, 0, 0)
      .Reply(0x10000, 10)
      .ReceiveData(4, {})
      .Fails()
      .Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 0);
  EXPECT_SCRIPT_DONE();
  // The failed receive decides the code here: it comes before the status is acted on, so 3 is
  // stored instead of the 5 of a plain refusal.
  EXPECT_EQ(context.lastError, 3u);
  // 263 refused, in either read.
  LinkScript s;
  s.Select(kMachine).Command(262, 0, 0).Reply(1, 10).ReceiveData(Le32({4}));
  s.Command(263, 1, 6).SendData(Le32({5})).Reply(0, 6).Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  LinkScript().Select(kMachine).Command(263, 0, 0).Reply(0, 10).Install();
  EXPECT_EQ(_ReadAllGLogData(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.glog.count, 0u);
}

TEST_F(GeneralLogRead, TheFinalReplyIsNotTestedAndItsValueSetsTheFormat) {
  struct Case {
    uint32_t status, last, format;
  };
  // The value must be exactly 1000 to select the extended format; 999 and 1001 both give 0. Status
  // 0 makes no difference to the result or to the format, unlike in the earlier replies, where it
  // ends the read.
  for (const Case c :
       {Case{1, 1000, 1}, Case{0, 1000, 1}, Case{1, 999, 0}, Case{1, 1001, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.last);
    DeviceContext& context = Make(2);
    // Starting from the opposite value makes the check fail if the read leaves the field alone.
    context.glogExtendedFormat = 1 - c.format;
    LinkScript s = AllReadHead(3, 3);
    s.ReceiveBulk(Records(3, 9));
    Tail(s, 3, c.last, true, c.status).Install();
    EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.glog.count, 3u);
    EXPECT_EQ(context.glogExtendedFormat, c.format);
    Registry()->Clear();
  }
}

TEST_F(GeneralLogRead, FamilyOneSendsNoEcho) {
  DeviceContext& context = Make(1);
  LinkScript s = NewReadHead(2, 0, 2, 1, 2);
  s.ReceiveBulk(Records(2, 8));
  // Leaving out the echo step means a read that sent one would no longer match the script. The
  // value 1000 in the final reply still switches this family to the extended format.
  Tail(s, 2, 1000, false).Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 0), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.glogExtendedFormat, 1u);
}

// The first reply promises 5 records but the second announces 0. The read then goes on through an
// empty bulk receive, the echo and the final reply, and ends with lastError 0; the code 6 belongs
// to a zero in the first reply.
TEST_F(GeneralLogRead, OnePartTransferOfNoRecordsStillReceives) {
  DeviceContext& context = Make(3, 512);
  context.glog.count = 4;
  LinkScript s = AllReadHead(5, 0);
  s.ReceiveBulk({});
  Tail(s, 0).Install();
  EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.glog.count, 0u);
}

TEST_F(GeneralLogRead, TwoPartTransfers) {
  struct Case {
    uint32_t n, p, q;
  };
  // Family 7 below version 16 reads 12-byte records.
  for (const Case c :
       {Case{5, 0, 5}, Case{5, 2, 3}, Case{4, 0, 0}, Case{9, 2, 3}, Case{1, 3, 0}, Case{4, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.q);
    DeviceContext& context = Make(7, 15);
    const std::vector<uint8_t> records = Records(c.p + c.q, 12);
    LinkScript s = AllReadHead(20, c.n);
    s.ReceiveData(Le32({c.p, c.q}));
    // The second part must land directly behind the first. With p = 2 the first fills bytes 0 to
    // 23 and the second starts at byte 24, which the comparison with the unsplit records checks.
    if (c.p > 0) s.ReceiveBulk(std::vector<uint8_t>(records.begin(), records.begin() + c.p * 12));
    if (c.q > 0) s.ReceiveBulk(std::vector<uint8_t>(records.begin() + c.p * 12, records.end()));
    Tail(s, c.n).Install();
    EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    // The records announced, or those that came when the parts bring fewer.
    EXPECT_EQ(context.glog.count, std::min(c.n, c.p + c.q));
    EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
    Registry()->Clear();
  }
}

TEST_F(GeneralLogRead, CountsThatDoNotFitTheBufferReceiveNothing) {
  struct Case {
    uint32_t family, version, n, p, q;  // p and q used by two-part transfers
    bool splitHeader;                   // the header is received before the refusal
  };
  // The limit behind these rows is 16,000,000 bytes. Family 12 has 24-byte records, so 666667 of
  // them need 16,000,008 and the read stops before the part header. The last three rows announce
  // 100, which fits, so the refusal has to come from p and q. Size checks done in 32 bits would
  // let some of these through: 0xFFFFFFFF + 2 becomes 1.
  const Case cases[] = {
      {0, 0, 2000001, 0, 0, false},        // 16,000,008 bytes of 8-byte records
      {2, 1042, 0x10000001, 0, 0, false},  // n * 16 wraps to 16 in 32 bits
      {12, 0, 666667, 0, 0, false},        // two-part: n alone does not fit
      {8, 1, 100, 1000000, 1, true},       // (p + q) * 16 above the buffer
      {8, 1, 100, 0xFFFFFFFFu, 2, true},   // p + q wraps in 32 bits
      {8, 0, 100, 0x20000000u, 0, true},   // p * 12 wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.n << " " << c.p << " " << c.q);
    DeviceContext& context = Make(c.family, c.version);
    // The refusal comes before the buffer is touched, so the old lists must keep their counts and
    // the cursor its place.
    context.glog.count = 3;
    context.glog.cursor = 2;
    context.slog.count = 5;
    LinkScript s = AllReadHead(c.n, c.n);
    if (c.splitHeader) s.ReceiveData(Le32({c.p, c.q}));
    s.Install();
    EXPECT_EQ(_ReadAllGLogData(kMachine), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 3u);
    EXPECT_EQ(context.glog.count, 3u);
    EXPECT_EQ(context.glog.cursor, 2u);
    EXPECT_EQ(context.slog.count, 5u) << "nothing was overwritten";
    Registry()->Clear();
  }
}

TEST_F(GeneralLogRead, TheLargestListThatFitsIsRead) {
  DeviceContext& context = Make(2, 1042);  // 16-byte records: exactly 1,000,000 fit
  LinkScript s = AllReadHead(1000000, 1000000);
  // The step gives the length alone and supplies no record bytes, since this test looks at the
  // size limit and the resulting count: 1,000,000 * 16 is exactly 16,000,000.
  s.ReceiveBulk(16000000, {});
  Tail(s, 1000000).Install();
  EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.glog.count, 1000000u);
}

// Each read kind with a failure injected at every link call.
TEST_F(GeneralLogRead, AFailedLinkCallEndsEveryReadWithItsCode) {
  struct Case {
    const char* name;
    uint32_t family, version;
    std::function<int32_t()> read;
    LinkScript script;
  };
  // Each script ends with 1000, so a complete run sets the format to 1 and a run cut short can be
  // told apart by its 0.
  LinkScript newOnePart = NewReadHead(10, 4, 6, 5, 2);
  newOnePart.ReceiveBulk(Records(2, 9));
  Tail(newOnePart, 2, 1000);
  LinkScript allOnePart = AllReadHead(2, 2);
  allOnePart.ReceiveBulk(Records(2, 9));
  Tail(allOnePart, 2, 1000);
  LinkScript familyOne = NewReadHead(10, 4, 6, 5, 2);
  familyOne.ReceiveBulk(Records(2, 8));
  Tail(familyOne, 2, 1000, false);
  LinkScript twoPart = AllReadHead(5, 5);
  twoPart.ReceiveData(Le32({2, 3})).ReceiveBulk(Records(2, 16)).ReceiveBulk(Records(3, 16));
  Tail(twoPart, 5, 1000);
  LinkScript extendedNew = NewReadHead(10, 4, 6, 5, 5, 297);
  extendedNew.ReceiveData(Le32({2, 3})).ReceiveBulk(Records(2, 16)).ReceiveBulk(Records(3, 16));
  Tail(extendedNew, 5, 1000);
  LinkScript extendedAll = AllReadHead(5, 5, 297);
  extendedAll.ReceiveData(Le32({5, 0})).ReceiveBulk(Records(5, 16));
  Tail(extendedAll, 5, 1000);
  const Case cases[] = {
      {"new, one part", 2, 0, [] { return _ReadGeneralLogData(kMachine, 1); }, newOnePart},
      {"all, one part", 2, 0, [] { return _ReadAllGLogData(kMachine); }, allOnePart},
      {"family 1", 1, 0, [] { return _ReadGeneralLogData(kMachine, 1); }, familyOne},
      {"two part", 8, 1, [] { return _ReadAllGLogData(kMachine); }, twoPart},
      {"extended new", 8, 0, [] { return _ReadGeneralLogData_Ext(kMachine, 1); }, extendedNew},
      {"extended all", 8, 0, [] { return _ReadAllGLogData_Ext(kMachine); }, extendedAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One context serves the complete run and all the faulted runs of a case, which is why the
    // fault loop has to put its fields back before each read.
    DeviceContext& context = Make(c.family, c.version, kMachine);
    // The whole script completes.
    c.script.Install();
    EXPECT_EQ(c.read(), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.glogExtendedFormat, 1u);
    ForEachLinkFault(
        c.script,
        [&] {
          // The values are chosen to be recognisable: 9 and 4 must survive an early failure, while
          // 99 must be replaced by the machine number even if the very first link call fails.
          context.glog = {9, 4, 99};
          context.glogExtendedFormat = 0;
          EXPECT_EQ(c.read(), 0);
        },
        [&](size_t index, uint32_t op) {
          // The code depends on the kind of call that failed, as in the single cases of this file:
          // 2 for a command that cannot be sent, 3 for a receive.
          EXPECT_EQ(context.lastError, FailureErrorFor(op));
          EXPECT_EQ(context.glog.machine, kMachine);
          // Once the records began to arrive the list's storage has been overwritten: the
          // failed read hands out nothing, neither old records nor new.
          const bool began = index >= FirstStep(c.script, kOpReceiveBulk);
          EXPECT_EQ(context.glog.count, began ? 0u : 9u);
          EXPECT_EQ(context.glog.cursor, began ? 0u : 4u);
          // A failed final reply leaves the format at 0 as well, because its value is taken over
          // once that reply has been received.
          EXPECT_EQ(context.glogExtendedFormat, 0u);
        });
    Registry()->Clear();
  }
}

// Record storage is taken once the terminal has announced its records; a read that cannot have
// it ends there, before any record is received: result 0, lastError 5 as stored at its start,
// every list as it was.
TEST_F(GeneralLogRead, StorageThatCannotBeHadEndsTheReadBeforeAnyRecordComes) {
  struct Case {
    const char* name;
    uint32_t family, version;
    std::function<int32_t()> read;
    // For two-part reads the head includes the p and q block, so storage is requested after the
    // part sizes are known and not straight after the announcement.
    LinkScript head;  // up to the allocation
    LinkScript rest;
  };
  LinkScript onePart;
  onePart.ReceiveBulk(Records(2, 9));
  Tail(onePart, 2);
  LinkScript twoPartHead = AllReadHead(5, 5);
  twoPartHead.ReceiveData(Le32({2, 3}));
  LinkScript extendedHead = NewReadHead(10, 4, 6, 5, 5, 297);
  extendedHead.ReceiveData(Le32({2, 3}));
  LinkScript twoPart;
  twoPart.ReceiveBulk(Records(2, 16)).ReceiveBulk(Records(3, 16));
  Tail(twoPart, 5);
  const Case cases[] = {
      {"new, one part", 2, 0, [] { return _ReadGeneralLogData(kMachine, 1); },
       NewReadHead(10, 4, 6, 5, 2), onePart},
      {"all, one part", 2, 0, [] { return _ReadAllGLogData(kMachine); }, AllReadHead(2, 2),
       onePart},
      {"two part", 8, 1, [] { return _ReadAllGLogData(kMachine); }, twoPartHead, twoPart},
      {"extended new", 8, 0, [] { return _ReadGeneralLogData_Ext(kMachine, 1); }, extendedHead,
       twoPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceContext* context = nullptr;
    int32_t result = -1;
    ForEachResourceFault(
        FaultSite::PageAllocation,
        [&](uint32_t call) {
          // Every run needs a new context, because one that already holds its buffer would not
          // have to allocate and the fault would never be met.
          Registry()->Clear();
          context = &Make(c.family, c.version);
          context->glog = {9, 4, 99};
          context->slog.count = 5;
          LinkScript script = c.head;
          // Call 0 is the run without a fault and gets the whole exchange. A faulted run gets the
          // head alone, so a read that went on after the failed allocation would find no step to
          // match.
          if (call == 0) script.Append(c.rest);
          script.Install();
          result = c.read();
        },
        [&](uint32_t call) {
          EXPECT_SCRIPT_DONE();
          EXPECT_EQ(result, call == 0 ? 1 : 0);
          if (call == 0) return;
          EXPECT_EQ(context->lastError, 5u);
          EXPECT_EQ(context->glog.count, 9u);
          EXPECT_EQ(context->glog.cursor, 4u);
          EXPECT_EQ(context->slog.count, 5u);
          EXPECT_EQ(context->dataBuffer.data(), nullptr);
        });
    Registry()->Clear();
  }
}

TEST_F(GeneralLogRead, TheFlagIsStoredAlsoWhenTheReadFails) {
  DeviceContext& context = Make(0);
  LinkScript().Select(kMachine).Command(262, 0, 0).Fails().Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 0), 0);
  EXPECT_SCRIPT_DONE();
  // The flag is stored before the first link call. The 0 cannot be left over from the new context,
  // which starts with 1.
  EXPECT_EQ(context.readNewOnly, 0u);
  EXPECT_EQ(context.lastError, 2u);
  // _ReadAllGLogData leaves it.
  LinkScript().Select(kMachine).Command(263, 0, 0).Reply(1, 0).Install();
  context.readNewOnly = 3;
  EXPECT_EQ(_ReadAllGLogData(kMachine), 1);
  EXPECT_EQ(context.readNewOnly, 3u);
}

TEST_F(GeneralLogRead, ExtendedReadsAreFamilyEightsOnly) {
  DeviceContext& context = Make(5);
  context.lastError = 3;
  LinkScript().Install();
  EXPECT_EQ(_ReadGeneralLogData_Ext(kMachine, 0), 0);
  EXPECT_EQ(_ReadAllGLogData_Ext(kMachine), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  EXPECT_EQ(context.lastError, 3u);
  // The family is checked before anything is stored: the flag 0 passed above did not replace the
  // 1, and the earlier lastError 3 is still there.
  EXPECT_EQ(context.readNewOnly, 1u);
  // Family 8, whatever its version: commands 262 then 297, 16-byte records.
  Registry()->Clear();
  DeviceContext& eight = Make(8, 1);
  // Flag 0 ignores the mark of 3 and asks for all 4 records from 1. The q of 0 means a single bulk
  // receive of 4 * 16 = 64 bytes.
  LinkScript s = NewReadHead(4, 3, 4, 1, 4, 297);
  s.ReceiveData(Le32({4, 0})).ReceiveBulk(Records(4, 16));
  Tail(s, 4).Install();
  EXPECT_EQ(_ReadGeneralLogData_Ext(kMachine, 0), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(eight.readNewOnly, 0u);
  EXPECT_EQ(eight.glog.count, 4u);
}

TEST_F(GeneralLogRead, AnUnregisteredMachineNumberSendsNothing) {
  LinkScript().Install();
  EXPECT_EQ(_ReadGeneralLogData(kMachine, 1), 0);
  EXPECT_EQ(_ReadAllGLogData(kMachine), 0);
  EXPECT_EQ(_ReadGeneralLogData_Ext(kMachine, 1), 0);
  EXPECT_EQ(_ReadAllGLogData_Ext(kMachine), 0);
  int32_t v = 0;
  // One variable can stand in for all ten outputs because the call must return 0 before any of
  // their values matter.
  EXPECT_EQ(_GetGeneralLogData(kMachine, &v, &v, &v, &v, &v, &v, &v, &v, &v, &v), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

}  // namespace
