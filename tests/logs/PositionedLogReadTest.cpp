// The positioned reads of both logs through their exports, exchange by exchange.
#include <algorithm>
#include <functional>

#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"

namespace {

using ReadExport = int32_t(ORVEX_STDCALL*)(uint32_t, uint32_t, uint32_t);

// The command, its position block and the reply announcing n records.
LinkScript Head(uint32_t code, uint32_t position1, uint32_t position2, uint32_t n,
                uint32_t status = 1) {
  // The two positions follow the command as one eight-byte little-endian block. Since n is simply
  // the reply's value, a test of a refusal passes its status and value through the same
  // parameters.
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(code, 0, 0).SendData(Le32({position1, position2}));
  s.Reply(status, n);
  return s;
}

// The split header, the parts of `records` (p records, then the rest), the echo of n and the final
// reply.
LinkScript& Transfer(LinkScript& s, const std::vector<uint8_t>& records, uint32_t recordSize,
                     uint32_t p, uint32_t n, uint32_t last = 0) {
  // q is derived from the bytes, so p must not exceed the record count or the subtraction wraps.
  // Three 13-byte records with p = 2 give q = 39 / 13 - 2 = 1.
  const uint32_t q = static_cast<uint32_t>(records.size() / recordSize) - p;
  s.ReceiveData(Le32({p, q}));
  // A part of zero records gets no bulk step: p = 0 or q = 0 makes a one-part transfer, while the
  // split header still carries both counts.
  if (p > 0) s.ReceiveBulk(std::vector<uint8_t>(records.begin(), records.begin() + p * recordSize));
  if (q > 0) s.ReceiveBulk(std::vector<uint8_t>(records.begin() + p * recordSize, records.end()));
  return s.SendData(Le32({n})).Reply(1, last);
}

// v needs room for ten values, one for each output in the export's order.
int32_t FetchGeneralLog(uint32_t machine, int32_t* v) {
  return _GetGeneralLogData(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                            v + 9);
}

class PositionedLogRead : public ContextTest {};

TEST_F(PositionedLogRead, ThePositionTravelsInABlockAfterTheCommand) {
  DeviceContext& context = Make(3, 786);
  const std::vector<uint8_t> records = Records(3, 13);
  LinkScript s;
  // The block is spelled out byte by byte instead of going through Head, so the byte order is
  // checked independently of Le32: 100 is 0x64 and 200 is 0xC8, low byte first.
  s.Select(kMachine).Command(496, 0, 0).SendData({0x64, 0, 0, 0, 0xC8, 0, 0, 0}).Reply(1, 3);
  Transfer(s, records, 13, 2, 3).Install();
  EXPECT_EQ(_ReadGLogWithPos(kMachine, 100, 200), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.glog.count, 3u);
  EXPECT_EQ(context.glog.cursor, 0u);
  EXPECT_EQ(context.glog.machine, kMachine);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
  EXPECT_EQ(context.readNewOnly, 1u) << "a positioned read does not touch the flag";
}

// Each export with the record size of its route: the parts land back to back.
TEST_F(PositionedLogRead, EveryReadReceivesItsRecordSize) {
  // list is a pointer to member, so one loop body can check whichever list the export fills.
  struct Case {
    ReadExport read;
    uint32_t code, family, version, recordSize, p, n;
    RecordList DeviceContext::*list;
  };
  const auto glog = &DeviceContext::glog;
  const auto slog = &DeviceContext::slog;
  // The rows with p = 0 and p = n are the two ways to get a single part. The others need both
  // parts placed, the second at byte p * recordSize.
  const Case cases[] = {
      {_ReadSLogWithPos, 497, 3, 786, 20, 3, 5, slog},    // 60 bytes, then 40 at byte 60
      {_ReadGLogWithPos, 496, 13, 786, 13, 2, 3, glog},   // 26 bytes, then 13 at byte 26
      {_ReadGLogWithPos, 496, 8, 1, 16, 1, 2, glog},      //
      {_ReadSLogWithPos, 497, 8, 1, 24, 1, 2, slog},      //
      {_ReadGLogWithPos, 496, 8, 0, 12, 1, 2, glog},      //
      {_ReadSLogWithPos, 497, 8, 0, 16, 1, 2, slog},      //
      {_ReadGLogWithPos, 496, 12, 0, 24, 0, 4, glog},     // one part of 4 records at byte 0
      {_ReadSLogWithPos, 497, 12, 0, 28, 4, 4, slog},     //
      {_ReadGLogWithPos, 496, 3, 1042, 16, 1, 2, glog},   //
      {_ReadSLogWithPos, 497, 13, 1042, 26, 1, 2, slog},  //
      {_ReadGLogWithPos, 496, 4, 0, 9, 1, 2, glog},       //
      {_ReadSLogWithPos, 497, 3, 545, 12, 1, 2, slog},    //
      {_ReadGLogWithPos, 496, 0, 0, 12, 1, 2, glog},      //
      {_ReadSLogWithPos, 497, 5, 0, 16, 1, 2, slog},      //
      {_ReadGLogWithPos_Ext, 500, 8, 1, 16, 1, 2, glog},  // whatever the version
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.code << " family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    const std::vector<uint8_t> records = Records(c.n, c.recordSize);
    // The positions 5 and 9 must match those passed to the export below, because the script
    // expects them in the block.
    LinkScript s = Head(c.code, 5, 9, c.n);
    Transfer(s, records, c.recordSize, c.p, c.n).Install();
    EXPECT_EQ(c.read(kMachine, 5, 9), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ((context.*c.list).count, c.n);
    EXPECT_TRUE(std::equal(records.begin(), records.end(), context.dataBuffer.data()));
    // The next row sets up the same machine number with another family or version, so the old
    // context has to go first.
    Registry()->Clear();
  }
}

TEST_F(PositionedLogRead, ARefusalWithValueOneIsAnInvalidPosition) {
  struct Case {
    uint32_t status, value, lastError;
  };
  for (const ReadExport read : {_ReadGLogWithPos, _ReadSLogWithPos, _ReadGLogWithPos_Ext}) {
    // Status 0x10000 is nonzero yet counts as a refusal just like 0, so testing the whole word for
    // nonzero would not do. Value 1 gives last error 4, while 0 and 2 give 5.
    for (const Case c : {Case{0, 1, 4}, Case{0x10000, 1, 4}, Case{0, 0, 5}, Case{0, 2, 5}}) {
      SCOPED_TRACE(testing::Message() << c.status << " " << c.value);
      DeviceContext& context = Make(8);
      // Both lists start with records, so the counts checked below show that a refused read
      // discards neither.
      context.glog = {3, 1, kMachine};
      context.slog = {4, 2, kMachine};
      const uint32_t code = read == _ReadGLogWithPos ? 496 : read == _ReadSLogWithPos ? 497 : 500;
      Head(code, 1, 2, c.value, c.status).Install();
      EXPECT_EQ(read(kMachine, 1, 2), 0);
      EXPECT_SCRIPT_DONE();
      EXPECT_EQ(context.lastError, c.lastError);
      EXPECT_EQ(context.glog.count, 3u);
      EXPECT_EQ(context.slog.count, 4u);
      Registry()->Clear();
    }
  }
}

TEST_F(PositionedLogRead, NoRecordsIsACompletedReadWhoseFirstFetchEnds) {
  DeviceContext& context = Make(0);
  context.glog = {3, 1, kMachine};
  context.slog = {4, 2, kMachine};
  context.glogExtendedFormat = 0;
  // No split header, no records, no echo: the final reply follows.
  LinkScript s = Head(496, 7, 7, 0);
  // The final reply has status 0 and the read must still return 1, so success does not hang on
  // that status. Its value 1000 is what turns glogExtendedFormat from 0 to 1.
  s.Reply(0, 1000).Install();
  EXPECT_EQ(_ReadGLogWithPos(kMachine, 7, 7), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.glog.count, 0u);
  EXPECT_EQ(context.glog.cursor, 0u);
  EXPECT_EQ(context.glogExtendedFormat, 1u);
  EXPECT_EQ(context.slog.count, 4u) << "nothing was written over the other list";
  int32_t v[10];
  // Nothing is scripted for the fetch, which ends on the count of 0 with last error 6.
  LinkScript().Install();
  EXPECT_EQ(FetchGeneralLog(kMachine, v), 0);
  EXPECT_EQ(context.lastError, 6u);
}

TEST_F(PositionedLogRead, OnlyTheGeneralLogReadsSetTheFormat) {
  // 999 stands for a value other than 1000. The general-log reads write the format in both cases:
  // 1 for 1000 and 0 for 999.
  for (const uint32_t last : {1000u, 999u}) {
    SCOPED_TRACE(last);
    for (const ReadExport read : {_ReadGLogWithPos, _ReadSLogWithPos, _ReadGLogWithPos_Ext}) {
      DeviceContext& context = Make(8);
      context.glogExtendedFormat = 7;  // neither value: shows whether it was written
      // Family 8 version 0: 12-byte general-log records, 16-byte super-log and extended ones.
      const uint32_t size = read == _ReadGLogWithPos ? 12 : 16;
      const uint32_t code = read == _ReadGLogWithPos ? 496 : read == _ReadSLogWithPos ? 497 : 500;
      LinkScript s = Head(code, 1, 1, 1);
      Transfer(s, Records(1, size), size, 1, 1, last).Install();
      EXPECT_EQ(read(kMachine, 1, 1), 1);
      EXPECT_SCRIPT_DONE();
      const uint32_t expected = read == _ReadSLogWithPos ? 7u : last == 1000 ? 1u : 0u;
      EXPECT_EQ(context.glogExtendedFormat, expected);
      Registry()->Clear();
    }
  }
}

TEST_F(PositionedLogRead, TheExtendedReadIsFamilyEightsOnly) {
  DeviceContext& context = Make(5);
  // A last error of 3 set beforehand shows that the refusal writes no code of its own; the call is
  // turned away before any link traffic.
  context.lastError = 3;
  LinkScript().Install();
  EXPECT_EQ(_ReadGLogWithPos_Ext(kMachine, 1, 2), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  EXPECT_EQ(context.lastError, 3u);
  // Unregistered numbers: nothing at all.
  Registry()->Clear();
  EXPECT_EQ(_ReadGLogWithPos(kMachine, 1, 2), 0);
  EXPECT_EQ(_ReadSLogWithPos(kMachine, 1, 2), 0);
  EXPECT_EQ(_ReadGLogWithPos_Ext(kMachine, 1, 2), 0);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

// A positioned read can fill the list with records smaller than the fetch decodes: the fetch
// hands out the whole records that the storage holds and then reports the end.
TEST_F(PositionedLogRead, AFetchNeverReadsPastTheSmallerRecordsOfAPositionedRead) {
  DeviceContext& context = Make(7, 16);  // positioned: 12-byte records; the fetch: 16 bytes
  LinkScript s = Head(496, 1, 4, 4);
  Transfer(s, Records(4, 12), 12, 2, 4);
  // There is one Select for each fetch that succeeds. The fourth fetch has none, because it stops
  // before selecting the machine.
  s.Select(kMachine).Select(kMachine).Select(kMachine).Install();
  ASSERT_EQ(_ReadGLogWithPos(kMachine, 1, 4), 1);
  EXPECT_EQ(context.glog.count, 4u);
  int32_t v[10];
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(FetchGeneralLog(kMachine, v), 1) << i;  // 48 bytes: three 16-byte records
  // The sentinel -7 shows afterwards that the ending fetch wrote none of its outputs.
  std::fill(std::begin(v), std::end(v), -7);
  EXPECT_EQ(FetchGeneralLog(kMachine, v), 0);
  EXPECT_EQ(context.lastError, 6u);
  // The cursor stops at 3 although count is 4: the end depends on the bytes stored as well as on
  // the count.
  EXPECT_EQ(context.glog.cursor, 3u);
  EXPECT_TRUE(std::all_of(std::begin(v), std::end(v), [](int32_t x) { return x == -7; }));
  EXPECT_SCRIPT_DONE();
}

// Counts that dataBuffer cannot hold are refused before any block of records: by n before the
// split header, by p + q after it.
TEST_F(PositionedLogRead, CountsThatDoNotFitTheBufferReceiveNothing) {
  struct Case {
    uint32_t n, p, q;
    bool splitHeader;
  };
  // 1333334 records of 12 bytes would take 16000008 bytes. In the last case p + q wraps to 0 in 32
  // bits, so a sum kept in uint32_t would look like an empty transfer; the refusal has to rest on
  // the true sum.
  for (const Case c :
       {Case{1333334, 0, 0, false}, Case{10, 1333334, 0, true}, Case{10, 0xFFFFFFFFu, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.q);
    DeviceContext& context = Make(0);  // 12-byte records
    context.glog = {3, 2, kMachine};
    context.slog = {5, 0, kMachine};
    LinkScript s = Head(496, 1, 1, c.n);
    if (c.splitHeader) s.ReceiveData(Le32({c.p, c.q}));
    // The script stops at the point of refusal, with no bulk step, echo or final reply after it,
    // so the read must leave the link alone from there on.
    s.Install();
    EXPECT_EQ(_ReadGLogWithPos(kMachine, 1, 1), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 3u);
    EXPECT_EQ(context.glog.count, 3u);
    EXPECT_EQ(context.glog.cursor, 2u);
    EXPECT_EQ(context.slog.count, 5u) << "nothing was overwritten";
    Registry()->Clear();
  }
}

// Each positioned read with a failure injected at every link call.
TEST_F(PositionedLogRead, AFailedLinkCallEndsEveryReadWithItsCode) {
  struct Case {
    const char* name;
    ReadExport read;
    uint32_t code, recordSize;
    RecordList DeviceContext::*list;
  };
  const Case cases[] = {
      {"general", _ReadGLogWithPos, 496, 16, &DeviceContext::glog},
      {"super", _ReadSLogWithPos, 497, 24, &DeviceContext::slog},
      {"extended", _ReadGLogWithPos_Ext, 500, 16, &DeviceContext::glog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceContext& context = Make(8, 1);
    LinkScript script = Head(c.code, 3, 4, 5);
    Transfer(script, Records(5, c.recordSize), c.recordSize, 2, 5, 1000);
    // A clean run first shows that the script matches the read, so the failures below come from
    // the injected faults and not from a wrong script.
    script.Install();
    EXPECT_EQ(c.read(kMachine, 3, 4), 1);
    EXPECT_SCRIPT_DONE();
    RecordList& list = context.*c.list;
    // The list that this read does not fill is checked too, because both logs keep their records
    // in the same dataBuffer.
    RecordList& other = &list == &context.glog ? context.slog : context.glog;
    ForEachLinkFault(
        script,
        [&] {
          list = {9, 4, 99};
          other = {8, 1, kMachine};
          context.glogExtendedFormat = 0;
          EXPECT_EQ(c.read(kMachine, 3, 4), 0);
        },
        [&](size_t index, uint32_t op) {
          EXPECT_EQ(context.lastError, FailureErrorFor(op));
          // The owner was preset to 99: the read takes over the list's machine number even when
          // its first link call fails.
          EXPECT_EQ(list.machine, kMachine);
          // Once the first bulk receive is attempted, the old contents of the buffer may be partly
          // overwritten, so both lists drop to empty. A fault at an earlier step leaves their
          // counts and cursors as they were. The comparison is >= because the failing receive may
          // itself have written bytes.
          const bool began = index >= FirstStep(script, kOpReceiveBulk);
          EXPECT_EQ(list.count, began ? 0u : 9u);
          EXPECT_EQ(list.cursor, began ? 0u : 4u);
          EXPECT_EQ(other.count, began ? 0u : 8u);
          // The script's final reply carries 1000, which on success would make this 1 for a
          // general-log read. It stays 0 even when that reply is the call that fails.
          EXPECT_EQ(context.glogExtendedFormat, 0u);
        });
    // The read that announces no records, with the same faults.
    LinkScript none = Head(c.code, 3, 4, 0);
    none.Reply(1, 0);
    ForEachLinkFault(
        none, [&] { EXPECT_EQ(c.read(kMachine, 3, 4), 0); },
        [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
    Registry()->Clear();
  }
}

}  // namespace
