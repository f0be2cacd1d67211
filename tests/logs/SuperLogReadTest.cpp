// The super-log reads through their exports, exchange by exchange.
#include <algorithm>
#include <functional>

#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"

namespace {

// The new-records read up to the reply announcing n records.
LinkScript NewReadHead(uint32_t total, uint32_t mark, uint32_t start, uint32_t count, uint32_t n) {
  // The first reply carries the total and the read mark follows as a 4-byte data block. start and
  // count are taken from the caller instead of being worked out here, so a test states the
  // parameters it expects: a total of 10 and a mark of 4 must give start 5 and count 6.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(260, 0, 0).Reply(1, total).ReceiveData(Le32({mark}));
  s.Command(261, start, count).Reply(1, n);
  return s;
}

// The all-records read up to the reply announcing n records.
LinkScript AllReadHead(uint32_t total, uint32_t n) {
  // n may differ from total, which lets a test separate the number asked for from the number the
  // terminal announces.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(261, 0, 0).Reply(1, total);
  s.Command(261, 1, total).Reply(1, n);
  return s;
}

// The echo (unless left out) and the final reply.
LinkScript& Tail(LinkScript& s, uint32_t n, uint32_t last = 0, bool echo = true,
                 uint32_t status = 1) {
  // The echo sends the announced n back, also when fewer records arrived. Family 1 reads pass
  // false here because their route has none.
  if (echo) s.SendData(Le32({n}));
  // Returns the caller's own script, so Install() can be chained and a bare Tail(s, n); also
  // extends s.
  return s.Reply(status, last);
}

// v needs room for 13 values, filled in the order of the export's parameters. The result is 1 for
// a record and 0 at the end of the list.
int32_t FetchSuperLog(uint32_t machine, int32_t* v) {
  return _GetSuperLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9,
                          v + 10, v + 11, v + 12);
}

// Ten values here, so the 13-element arrays of the tests serve both logs.
int32_t FetchGeneralLog(uint32_t machine, int32_t* v) {
  return _GetGeneralLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                            v + 9);
}

class SuperLogRead : public ContextTest {};

TEST_F(SuperLogRead, NewRecordsAfterTheReadMark) {
  DeviceContext& context = Make(0);
  // Kept in a variable because the same bytes are compared with the buffer at the end.
  const std::vector<uint8_t> records = Records(6, 12);
  LinkScript s = NewReadHead(10, 4, 5, 6, 6);
  s.ReceiveBulk(records);
  Tail(s, 6).Install();
  EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.slog.count, 6u);
  // A finished read leaves the cursor at 0, so the next fetch begins with the first record.
  EXPECT_EQ(context.slog.cursor, 0u);
  EXPECT_EQ(context.slog.machine, kMachine);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
}

// With a non-zero flag the read asks for start = mark + 1 and count = total - mark; with flag 0 it
// asks for 1 and total. For total 3 and mark 5 that is start 6 and 3 - 5 = 0xFFFFFFFE.
TEST_F(SuperLogRead, StartAndCountTravelAsTheParameters) {
  struct Case {
    uint32_t readNewOnly, total, mark, start, count;
  };
  const Case cases[] = {
      {0, 10, 4, 1, 10},          // all records: the mark is not used
      {0, 3, 5, 1, 3},            // also with a mark above the total
      {1, 3, 5, 6, 0xFFFFFFFEu},  // mark above the total: the difference mod 2^32
      {9, 10, 3, 4, 7},           // any non-zero flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.readNewOnly << " " << c.total << " " << c.mark);
    DeviceContext& context = Make(0);
    // The mark is delivered for flag 0 too: the block must be taken off the link even where its
    // value is not used. Two records are announced whatever the count, so the row asking for
    // 0xFFFFFFFE needs no more data than the others.
    LinkScript s = NewReadHead(c.total, c.mark, c.start, c.count, 2);
    s.ReceiveBulk(Records(2, 12));
    Tail(s, 2).Install();
    EXPECT_EQ(_ReadSuperLogData(kMachine, c.readNewOnly), 1);
    EXPECT_SCRIPT_DONE();
    // The flag is kept as passed: 9 stays 9 and is not reduced to 1.
    EXPECT_EQ(context.readNewOnly, c.readNewOnly);
    EXPECT_EQ(context.slog.count, 2u);  // what the terminal announced, not what was asked
    Registry()->Clear();
  }
  // The all-records read: 261 for the total, then 261 (1, total); no block after either.
  DeviceContext& context = Make(0);
  LinkScript s = AllReadHead(7, 7);
  s.ReceiveBulk(Records(7, 12));
  Tail(s, 7).Install();
  EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.slog.count, 7u);
}

// Having nothing to read is a success: the export returns 1, and lastError 6 tells the caller that
// the list is empty.
TEST_F(SuperLogRead, NothingToReadEndsAfterTheFirstReply) {
  // A total of 0 (its read mark still comes), and a read mark equal to the total: no 261.
  for (const uint32_t mark : {0u, 9u}) {
    SCOPED_TRACE(mark);
    DeviceContext& context = Make(0);
    // A list that looks half fetched, so the zeros expected below must come from the read and not
    // from a fresh context.
    context.slog = {3, 1, kMachine};
    LinkScript()
        .Select(kMachine)
        .Command(260, 0, 0)
        .Reply(1, mark)
        .ReceiveData(Le32({mark}))
        .Install();
    EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 6u);
    EXPECT_EQ(context.slog.count, 0u);
    EXPECT_EQ(context.slog.cursor, 0u);
    int32_t v[13] = {};
    // An empty script: a fetch from an empty list must return 0 without selecting the machine or
    // making another link call.
    LinkScript().Install();
    EXPECT_EQ(FetchSuperLog(kMachine, v), 0);
    EXPECT_EQ(context.lastError, 6u);
    Registry()->Clear();
  }
  // This read has no mark to compare, so a total of 0 alone stops it before the second 261.
  DeviceContext& context = Make(0);
  LinkScript().Select(kMachine).Command(261, 0, 0).Reply(1, 0).Install();
  EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 6u);
}

TEST_F(SuperLogRead, ARefusalEndsTheReadWithLastError5) {
  // Status 0x10000 is non-zero as a 32-bit value and still has to count as a refusal, so a plain
  // test for non-zero would not do.
  DeviceContext& context = Make(0);
  // 260 refused: no read mark is awaited.
  LinkScript().Select(kMachine).Command(260, 0, 0).Reply(0x10000, 10).Install();
  EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // 261 refused, in either read.
  LinkScript s;
  s.Select(kMachine).Command(260, 0, 0).Reply(1, 10).ReceiveData(Le32({4}));
  s.Command(261, 5, 6).Reply(0, 6).Install();
  EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  LinkScript().Select(kMachine).Command(261, 0, 0).Reply(0, 10).Install();
  EXPECT_EQ(_ReadAllSLogData(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // Here the total is granted and the second 261 refused. The 3 in the refusing reply must not
  // become the record count.
  LinkScript()
      .Select(kMachine)
      .Command(261, 0, 0)
      .Reply(1, 10)
      .Command(261, 1, 10)
      .Reply(0, 3)
      .Install();
  EXPECT_EQ(_ReadAllSLogData(kMachine), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.slog.count, 0u);
}

TEST_F(SuperLogRead, TheFinalReplyIsNeitherTestedNorUsed) {
  for (const uint32_t status : {0u, 1u}) {
    SCOPED_TRACE(status);
    DeviceContext& context = Make(3);
    // The field is tried with 1 and later with 0, so a read that wrote either value into it would
    // show. The 1000 in the final reply must not reach it either.
    context.glogExtendedFormat = 1;
    LinkScript s = AllReadHead(3, 3);
    s.ReceiveBulk(Records(3, 12));
    Tail(s, 3, 1000, true, status).Install();
    EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.slog.count, 3u);
    EXPECT_EQ(context.glogExtendedFormat, 1u);
    context.glogExtendedFormat = 0;
    // The same script serves a second read, since installing it again starts the exchange from its
    // first step.
    s.Install();
    EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
    EXPECT_EQ(context.glogExtendedFormat, 0u);
    Registry()->Clear();
  }
}

TEST_F(SuperLogRead, FewerRecordsThanAskedAreTheCount) {
  DeviceContext& context = Make(0);
  // Six records are asked for and four announced. The transfer, the echo and the stored count all
  // follow the four.
  LinkScript s = NewReadHead(10, 4, 5, 6, 4);
  s.ReceiveBulk(Records(4, 12));
  Tail(s, 4).Install();
  EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.slog.count, 4u);
}

// Every route row reads its record size with its transfer, and echoes or not, through both
// exports.
TEST_F(SuperLogRead, EveryRouteReadsItsRecordsWithItsTransfer) {
  struct Case {
    uint32_t family, version, recordSize;
    bool twoPart, echo;
  };
  const Case cases[] = {
      {1, 0, 12, false, false},  {2, 18, 20, false, true},   {2, 1042, 26, false, true},
      {2, 0, 12, false, true},   {5, 0, 16, false, true},    {6, 0, 12, false, true},
      {7, 15, 16, true, true},   {7, 16, 20, true, true},    {8, 1, 24, true, true},
      {8, 0, 16, true, true},    {8, 2, 16, true, true},     {12, 0, 28, true, true},
      {9, 0, 12, false, true},   {3, 786, 20, false, true},  {13, 1042, 26, false, true},
      {3, 545, 12, false, true}, {13, 512, 12, false, true}, {0, 0, 12, false, true},
      {4, 0, 12, false, true},   {10, 0, 12, false, true},   {11, 0, 12, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    // The all-records read and the new-records read take their record size, transfer and echo from
    // the same route row, so each row is run through both.
    for (const bool all : {false, true}) {
      DeviceContext& context = Make(c.family, c.version);
      // With flag 0, a total of 5 gives start 1 and count 5, the same range as the all-records
      // read.
      LinkScript s = all ? AllReadHead(5, 5) : NewReadHead(5, 0, 1, 5, 5);
      const std::vector<uint8_t> records = Records(5, c.recordSize);
      // A two-part transfer opens with two record counts, then brings one block for each. For
      // family 7 version 16 that is 3 * 20 = 60 bytes followed by 2 * 20 = 40.
      if (c.twoPart) {
        s.ReceiveData(Le32({3, 2}));
        s.ReceiveBulk(std::vector<uint8_t>(records.begin(), records.begin() + 3 * c.recordSize));
        s.ReceiveBulk(std::vector<uint8_t>(records.begin() + 3 * c.recordSize, records.end()));
      } else {
        s.ReceiveBulk(records);
      }
      Tail(s, 5, 0, c.echo).Install();
      EXPECT_EQ(all ? _ReadAllSLogData(kMachine) : _ReadSuperLogData(kMachine, 0), 1);
      EXPECT_SCRIPT_DONE();
      EXPECT_EQ(context.slog.count, 5u);
      // For two parts this also proves that the second block is stored directly behind the first,
      // with no gap or overlap.
      EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
      Registry()->Clear();
    }
  }
}

// A two-part transfer whose parts bring fewer records than announced hands out only those: the
// rest of the storage would be an earlier read's records.
TEST_F(SuperLogRead, ATwoPartTransferOfFewerRecordsHandsOutOnlyThose) {
  struct Case {
    uint32_t n, p, q, count;
  };
  // The expected count is p + q, not n: 9 announced with parts of 2 and 3 gives 5. The other rows
  // cover two empty parts and an empty first part.
  for (const Case c : {Case{9, 2, 3, 5}, Case{3, 0, 0, 0}, Case{4, 0, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.q);
    DeviceContext& context = Make(8);
    // An earlier read of 9 records.
    LinkScript first = AllReadHead(9, 9);
    // The counts 9 and 0 bring a single block. It fills the buffer with nine records that a wrong
    // count in the next read would hand out again.
    first.ReceiveData(Le32({9, 0})).ReceiveBulk(Records(9, 16));
    Tail(first, 9).Install();
    ASSERT_EQ(_ReadAllSLogData(kMachine), 1);
    LinkScript s = AllReadHead(9, c.n);
    s.ReceiveData(Le32({c.p, c.q}));
    // An empty part makes no receive call at all, so none is scripted for it.
    if (c.p > 0) s.ReceiveBulk(Records(c.p, 16));
    if (c.q > 0) s.ReceiveBulk(Records(c.q, 16));
    Tail(s, c.n);  // the echo carries n
    // A fetch that finds a record selects the machine first; the closing one, which reports the
    // end, does not. The script therefore holds exactly count selections.
    for (uint32_t i = 0; i < c.count; ++i)
      s.Select(kMachine);  // each fetch
    s.Install();
    EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
    EXPECT_EQ(context.slog.count, c.count);
    int32_t v[13];
    uint32_t fetched = 0;
    while (FetchSuperLog(kMachine, v) == 1)
      ++fetched;
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(fetched, c.count);
    EXPECT_EQ(context.lastError, 6u);
    Registry()->Clear();
  }
}

TEST_F(SuperLogRead, CountsThatDoNotFitTheBufferReceiveNothing) {
  struct Case {
    uint32_t family, version, n, p, q;
    bool splitHeader;
  };
  // The sizes have to be computed wider than 32 bits. 0x09D89D8A * 26 is 2^32 + 4 and would pass
  // as 4 bytes; 0xFFFFFFFF + 2 would pass as 1 record. The other rows lie just above 16,000,000
  // bytes, for example 571429 * 28 = 16,000,012.
  const Case cases[] = {
      {0, 0, 1333334, 0, 0, false},        // 16,000,008 bytes of 12-byte records
      {2, 1042, 0x09D89D8A, 0, 0, false},  // n * 26 wraps to a small number in 32 bits
      {12, 0, 571429, 0, 0, false},        // two-part: n alone does not fit
      {8, 1, 100, 666667, 0, true},        // (p + q) * 24 above the buffer
      {8, 0, 100, 0xFFFFFFFFu, 2, true},   // p + q wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.n << " " << c.p << " " << c.q);
    DeviceContext& context = Make(c.family, c.version);
    // Both lists are preset because a read turned down for its size has stored nothing yet: the
    // earlier records are still intact and must stay fetchable from the same cursor.
    context.slog = {3, 2, kMachine};
    context.glog.count = 5;
    LinkScript s = AllReadHead(c.n, c.n);
    // In the rows without this header the announced n alone is too large, and the read has to stop
    // before it asks for the two counts.
    if (c.splitHeader) s.ReceiveData(Le32({c.p, c.q}));
    s.Install();
    EXPECT_EQ(_ReadAllSLogData(kMachine), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 3u);
    EXPECT_EQ(context.slog.count, 3u);
    EXPECT_EQ(context.slog.cursor, 2u);
    EXPECT_EQ(context.glog.count, 5u) << "nothing was overwritten";
    Registry()->Clear();
  }
}

// Reading one log discards the records of the other, whose next fetch reports the end.
TEST_F(SuperLogRead, ReadingOneLogDiscardsTheOther) {
  // Both logs keep their records in the one data buffer of the context, which is why a read of
  // either has to empty the list of the other.
  DeviceContext& context = Make(3, 100);
  // The general log, 100 records, then the super log: the general log is gone.
  LinkScript g;
  g.Select(kMachine).Command(263, 0, 0).Reply(1, 100).Command(263, 1, 100).SendData(Le32({1}));
  g.Reply(1, 100).ReceiveBulk(Records(100, 9)).SendData(Le32({100})).Reply(1, 0);
  LinkScript s = AllReadHead(4, 4);
  s.ReceiveBulk(Records(4, 12));
  Tail(s, 4);
  // One selection follows each read, for the one fetch that succeeds after it. The general fetch
  // after the super read has none, as it must end without link traffic.
  LinkScript().Append(g).Select(kMachine).Append(s).Select(kMachine).Install();
  ASSERT_EQ(_ReadAllGLogData(kMachine), 1);
  int32_t v[13];
  ASSERT_EQ(FetchGeneralLog(kMachine, v), 1);
  ASSERT_EQ(_ReadAllSLogData(kMachine), 1);
  EXPECT_EQ(FetchGeneralLog(kMachine, v), 0);
  EXPECT_EQ(context.lastError, 6u);
  ASSERT_EQ(FetchSuperLog(kMachine, v), 1);
  EXPECT_SCRIPT_DONE();
  // And the reverse.
  g.Install();
  ASSERT_EQ(_ReadAllGLogData(kMachine), 1);
  EXPECT_EQ(FetchSuperLog(kMachine, v), 0);
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_EQ(context.glog.count, 100u);
  EXPECT_SCRIPT_DONE();
}

// Each read kind with a failure injected at every link call.
TEST_F(SuperLogRead, AFailedLinkCallEndsEveryReadWithItsCode) {
  struct Case {
    const char* name;
    uint32_t family, version;
    std::function<int32_t()> read;
    LinkScript script;
  };
  // Five scripts cover the paths a read can take: either export with one or two parts, and family
  // 1, which has no echo.
  LinkScript newOnePart = NewReadHead(10, 4, 5, 6, 2);
  newOnePart.ReceiveBulk(Records(2, 12));
  Tail(newOnePart, 2);
  LinkScript allOnePart = AllReadHead(2, 2);
  allOnePart.ReceiveBulk(Records(2, 20));
  Tail(allOnePart, 2);
  LinkScript familyOne = NewReadHead(10, 4, 5, 6, 2);
  familyOne.ReceiveBulk(Records(2, 12));
  Tail(familyOne, 2, 0, false);
  LinkScript newTwoPart = NewReadHead(10, 4, 5, 6, 5);
  newTwoPart.ReceiveData(Le32({2, 3})).ReceiveBulk(Records(2, 28)).ReceiveBulk(Records(3, 28));
  Tail(newTwoPart, 5);
  LinkScript allTwoPart = AllReadHead(5, 5);
  allTwoPart.ReceiveData(Le32({2, 3})).ReceiveBulk(Records(2, 24)).ReceiveBulk(Records(3, 24));
  Tail(allTwoPart, 5);
  const Case cases[] = {
      {"new, one part", 0, 0, [] { return _ReadSuperLogData(kMachine, 1); }, newOnePart},
      {"all, one part", 3, 786, [] { return _ReadAllSLogData(kMachine); }, allOnePart},
      {"family 1", 1, 0, [] { return _ReadSuperLogData(kMachine, 1); }, familyOne},
      {"new, two part", 12, 0, [] { return _ReadSuperLogData(kMachine, 1); }, newTwoPart},
      {"all, two part", 8, 1, [] { return _ReadAllSLogData(kMachine); }, allTwoPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceContext& context = Make(c.family, c.version);
    // A run without a fault comes first. It proves that the script fits the read, so that the
    // failures below stem from the injected fault.
    c.script.Install();
    EXPECT_EQ(c.read(), 1);
    EXPECT_SCRIPT_DONE();
    ForEachLinkFault(
        c.script,
        [&] {
          // Set again before each faulted run, because a run that got as far as the records has
          // emptied both lists. Machine 99 shows that the read stores its own machine number even
          // when it fails early.
          context.slog = {9, 4, 99};
          context.glog = {8, 1, kMachine};
          EXPECT_EQ(c.read(), 0);
        },
        [&](size_t index, uint32_t op) {
          EXPECT_EQ(context.lastError, FailureErrorFor(op));
          EXPECT_EQ(context.slog.machine, kMachine);
          // Once the records began to arrive the storage has been overwritten: neither list
          // hands out anything.
          const bool began = index >= FirstStep(c.script, kOpReceiveBulk);
          EXPECT_EQ(context.slog.count, began ? 0u : 9u);
          EXPECT_EQ(context.slog.cursor, began ? 0u : 4u);
          EXPECT_EQ(context.glog.count, began ? 0u : 8u);
        });
    Registry()->Clear();
  }
}

TEST_F(SuperLogRead, TheFlagIsStoredAlsoWhenTheReadFails) {
  DeviceContext& context = Make(0);
  // The very first command fails, so the flag must have been stored before the reply to it was
  // needed.
  LinkScript().Select(kMachine).Command(260, 0, 0).Fails().Install();
  EXPECT_EQ(_ReadSuperLogData(kMachine, 0), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.readNewOnly, 0u);
  EXPECT_EQ(context.lastError, 2u);
  // _ReadAllSLogData leaves it.
  LinkScript().Select(kMachine).Command(261, 0, 0).Reply(1, 0).Install();
  // A value this export has no parameter for; it must survive the read.
  context.readNewOnly = 3;
  EXPECT_EQ(_ReadAllSLogData(kMachine), 1);
  EXPECT_EQ(context.readNewOnly, 3u);
}

TEST_F(SuperLogRead, AnUnregisteredMachineNumberSendsNothing) {
  // No context is made in this test, so the exports find nothing under the number. They have to
  // return 0 before touching the link, which the call count confirms.
  LinkScript().Install();
  int32_t v[13] = {};
  EXPECT_EQ(_ReadSuperLogData(kMachine, 1), 0);
  EXPECT_EQ(_ReadAllSLogData(kMachine), 0);
  EXPECT_EQ(FetchSuperLog(kMachine, v), 0);
  EXPECT_EQ(_GetAllSLogData(kMachine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                            v + 9, v + 10, v + 11, v + 12),
            0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

}  // namespace
