// The read engine with descriptions other than the general log's.
#include "core/RecordListRead.h"
#include "tests/support/ContextTest.h"

namespace {

// A super-log-like read: the mark only after an accepted reply, the start as parameters.
const ReadDescription kOtherListRead{
    .list = &DeviceContext::slog,
    .commands = {260, 261, 261, MarkTiming::AfterAccepted, StartCarrier::Parameters},
    .recordSize = 12,
    .transfer = Transfer::OnePart,
    .echo = true};

TEST(LogReadEngine, AReadDiscardsTheOtherListsBeforeItOverwritesThem) {
  DeviceContext context(3);
  context.glog = {100, 40, 3};
  context.userIds = {9, 1, 3};
  context.glogExtendedFormat = 1;
  LinkScript s;
  s.Select(3).Command(260, 0, 0).Reply(1, 10).ReceiveData(Le32({4}));
  s.Command(261, 5, 6).Reply(1, 2).ReceiveBulk(Records(2, 12)).SendData(Le32({2})).Reply(1, 1000);
  s.Install();
  EXPECT_EQ(ReadRecordList(context, 3, kOtherListRead, ReadKind::NewRecords), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.slog.count, 2u);
  EXPECT_EQ(context.glog.count, 0u);
  EXPECT_EQ(context.glog.cursor, 0u);
  EXPECT_EQ(context.userIds.count, 0u);
  EXPECT_EQ(context.glogExtendedFormat, 1u) << "only the general log's reads set the format";
}

TEST(LogReadEngine, AReadThatEndsBeforeItsRecordsKeepsTheOtherLists) {
  DeviceContext context(3);
  context.glog = {100, 40, 3};
  // Refused: with this timing no read mark follows.
  LinkScript().Select(3).Command(260, 0, 0).Reply(0, 10).Install();
  EXPECT_EQ(ReadRecordList(context, 3, kOtherListRead, ReadKind::NewRecords), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.glog.count, 100u);
  // The all-records read carries start 1 and the total as parameters.
  LinkScript s;
  s.Select(4).Command(261, 0, 0).Reply(1, 3).Command(261, 1, 3).Reply(1, 3);
  s.ReceiveBulk(36, {}).Fails().Install();
  EXPECT_EQ(ReadRecordList(context, 4, kOtherListRead, ReadKind::AllRecords), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 3u);
  EXPECT_EQ(context.slog.machine, 4u);
  EXPECT_EQ(context.glog.count, 0u) << "its storage was written";
}

// A two-part transfer discards the other lists only when a part is received: with p = q = 0
// nothing is written to dataBuffer and their records are still there. The list holds the records
// that came: n when p + q reaches it, p + q when the parts bring fewer (the rest of the storage
// is an earlier read's), none at all when no part came.
TEST(LogReadEngine, ATwoPartTransferHandsOutOnlyTheRecordsThatCame) {
  ReadDescription twoPart = kOtherListRead;
  twoPart.transfer = Transfer::TwoPart;
  struct Case {
    uint32_t p, q;
    uint32_t slogCount, glogCount;  // afterwards
  };
  for (const Case c : {Case{0, 0, 0, 100}, Case{0, 2, 2, 0}, Case{2, 0, 2, 0}, Case{1, 2, 3, 0},
                       Case{3, 3, 4, 0}, Case{4, 0, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.p << " " << c.q);
    DeviceContext context(3);
    context.glog = {100, 40, 3};
    context.slog = {9, 2, 3};
    LinkScript s;
    s.Select(3).Command(261, 0, 0).Reply(1, 4).Command(261, 1, 4).Reply(1, 4);
    s.ReceiveData(Le32({c.p, c.q}));
    if (c.p > 0) s.ReceiveBulk(Records(c.p, 12));
    if (c.q > 0) s.ReceiveBulk(Records(c.q, 12));
    s.SendData(Le32({4})).Reply(1, 0).Install();
    EXPECT_EQ(ReadRecordList(context, 3, twoPart, ReadKind::AllRecords), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.slog.count, c.slogCount);
    EXPECT_EQ(context.slog.cursor, 0u);
    EXPECT_EQ(context.glog.count, c.glogCount);
    EXPECT_EQ(context.glog.cursor, c.glogCount == 0 ? 0u : 40u);
  }
}

// Complete is the final reply without an echo, for a read that announced no records.
TEST(LogReadEngine, CompleteReceivesTheFinalReplyWithoutAnEcho) {
  DeviceContext context(3);
  context.slog = {9, 2, 3};
  LinkScript().Select(3).Reply(0, 1000).Install();
  {
    ListRead steps(context, 3, kOtherListRead);
    EXPECT_EQ(steps.FinishWithoutEcho(0), 1);
  }
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.slog.count, 0u);
  EXPECT_EQ(context.slog.cursor, 0u);
}

}  // namespace
