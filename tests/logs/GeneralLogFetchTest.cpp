// The general-log fetch through its exports: the frame's owner and end tests, the outputs.
#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"

namespace {

// Ten outputs preset to -7, a value no test here expects from a fetch, so that a refused call can
// be shown to have written nothing.
struct Outputs {
  int32_t v[10];
  Outputs() { std::fill(std::begin(v), std::end(v), -7); }
  bool Untouched() const {
    return std::all_of(std::begin(v), std::end(v), [](int32_t x) { return x == -7; });
  }
};

using FetchExport = int32_t(ORVEX_STDCALL*)(uint32_t, int32_t*, int32_t*, int32_t*, int32_t*,
                                            int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                            int32_t*);

// Passes the ten outputs in the export's order: extra value, enroll number, enroll machine, mode,
// then year to second.
int32_t Fetch(uint32_t machine, Outputs& o, FetchExport fetch = _GetGeneralLogData) {
  int32_t* v = o.v;
  return fetch(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9);
}

// Puts records into the context's general-log list as a completed read leaves them.
void Fill(DeviceContext& context, const std::vector<uint8_t>& records, uint32_t count,
          uint32_t owner) {
  // A failed assertion here returns from Fill only, not from the test that called it. The count is
  // stored as given and is not compared with the number of bytes.
  ASSERT_TRUE(context.dataBuffer.Prepare(records.size()));
  std::copy(records.begin(), records.end(), context.dataBuffer.data());
  context.glog.count = count;
  context.glog.cursor = 0;
  context.glog.machine = owner;
}

class GeneralLogFetch : public ContextTest {};

TEST_F(GeneralLogFetch, HandsOutEachRecordOnceThenEnds) {
  DeviceContext& context = Make(0);
  // 2001-02-03 04:05:06 is day 399 (from 0) of the count.
  const uint32_t t = ((399 * 24 + 4) * 60 + 5) * 60 + 6;
  Fill(context, Bytes().U32(t).U16(1234).U8(1).U8(0).U32(t + 1).U16(65535).U8(57).U8(0), 2,
       kMachine);
  // Both exports run over the same list; setting the cursor back to 0 is enough to read it again.
  for (const FetchExport fetch : {&_GetGeneralLogData, &_GetAllGLogData}) {
    context.glog.cursor = 0;
    Outputs a;
    LinkScript().Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, a, fetch), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    const int32_t first[10] = {kMachine, 1234, kMachine, 1, 2001, 2, 3, 4, 5, 6};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), a.v));
    LinkScript().Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, a, fetch), 1);
    // The 16-bit number is widened without a sign: 65535 must not come out as -1.
    EXPECT_EQ(a.v[1], 65535);
    // The mode byte is converted on the way out: 57 becomes 63, while the first record's 1 stays
    // 1.
    EXPECT_EQ(a.v[3], 63);
    EXPECT_EQ(a.v[9], 7);
    EXPECT_EQ(context.glog.cursor, 2u);
    // The end: nothing selected or written.
    Outputs end;
    // An empty script is installed so that the call count checked below covers this fetch alone.
    LinkScript().Install();
    EXPECT_EQ(Fetch(kMachine, end, fetch), 0);
    EXPECT_EQ(context.lastError, 6u);
    EXPECT_TRUE(end.Untouched());
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  }
}

TEST_F(GeneralLogFetch, AnotherMachineNumberIsRefusedBeforeTheEndTest) {
  DeviceContext& context = Make(0);
  Make(0, 0, 8);
  Fill(context, Records(2, 8), 2, 8);  // read for machine 8, held by machine 7's context
  // Cursor 0 has records left and cursor 2 is at the end. Both must give error 4; if the end were
  // tested first, cursor 2 would give 6.
  for (const uint32_t cursor : {0u, 2u}) {
    context.glog.cursor = cursor;
    Outputs o;
    LinkScript().Install();
    EXPECT_EQ(Fetch(kMachine, o), 0);
    EXPECT_EQ(context.lastError, 4u);
    EXPECT_TRUE(o.Untouched());
    EXPECT_EQ(context.glog.cursor, cursor);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  }
}

// A new context must answer with error 6, the end, and not with error 4, another owner.
TEST_F(GeneralLogFetch, AListNeverReadIsEmpty) {
  DeviceContext& context = Make(0);
  Outputs o;
  EXPECT_EQ(Fetch(kMachine, o), 0);
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_TRUE(o.Untouched());
}

TEST_F(GeneralLogFetch, NullOutputsAreSkipped) {
  DeviceContext& context = Make(0);
  Fill(context, Bytes().U32(0).U16(5).U8(0).U8(0), 1, kMachine);
  int32_t mode = -1;
  LinkScript().Select(kMachine).Install();
  EXPECT_EQ(_GetGeneralLogData(kMachine, nullptr, nullptr, nullptr, &mode, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(mode, 23);
  // The record counts as handed out although nine of its ten outputs were not asked for.
  EXPECT_EQ(context.glog.cursor, 1u);
}

TEST_F(GeneralLogFetch, NoRecordIsReadPastTheBuffer) {
  // A count larger than the buffer holds, as a list of smaller records could leave for a
  // decoder with larger ones: the last whole record is handed out, the next one is the end.
  DeviceContext& context = Make(2, 1042);  // 16-byte records: 1,000,000 fit
  ASSERT_TRUE(context.dataBuffer.Prepare(kDataBufferSize));
  // Cursor 999,999 is the last whole record, counting from 0. With the count at its maximum, only
  // the buffer's size can end the list.
  context.glog = {0xFFFFFFFFu, 999999, kMachine};
  Outputs o;
  LinkScript().Select(kMachine).Install();
  EXPECT_EQ(Fetch(kMachine, o), 1);
  EXPECT_EQ(context.glog.cursor, 1000000u);
  Outputs end;
  EXPECT_EQ(Fetch(kMachine, end), 0);
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_TRUE(end.Untouched());
  EXPECT_EQ(context.glog.cursor, 1000000u);
  // A cursor whose byte offset wraps in 32 bits.
  context.glog.cursor = 0x10000000;
  // At 16 bytes a record the offset is 2 to the power 32, which is 0 in 32 bits, so a check on the
  // wrapped offset would hand out the first record again.
  EXPECT_EQ(Fetch(kMachine, end), 0);
  EXPECT_EQ(context.lastError, 6u);
}

TEST_F(GeneralLogFetch, BigUserIdsAreKeptFromEachFetchedRecord) {
  for (const uint32_t family : {2u, 3u, 13u}) {
    SCOPED_TRACE(family);
    DeviceContext& context = Make(family, 1042);
    Fill(context,
         Bytes()
             .U32(60)
             .U32(0x11111111)
             .U32(0x22222222)
             .U32(0xFFFF3333)
             .U32(60)
             .U32(0x44444444)
             .U32(0x55555555)
             .U32(0x00006666),
         2, kMachine);
    Outputs o;
    // Two selects serve three fetches, because the last one meets the end before it would select
    // the machine.
    LinkScript().Select(kMachine).Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, o), 1);
    // Only the low half of the third word belongs to the id: 0xFFFF3333 gives 0x3333, and the
    // fourth word is 0.
    EXPECT_EQ(context.lastBigUserId, (UInt128{{0x11111111, 0x22222222, 0x3333, 0}}));
    ASSERT_EQ(Fetch(kMachine, o), 1);
    EXPECT_EQ(context.lastBigUserId, (UInt128{{0x44444444, 0x55555555, 0x6666, 0}}));
    // For these families the number and machine outputs are 0, and the id is found only in the
    // context.
    EXPECT_EQ(o.v[1], 0);
    EXPECT_EQ(o.v[2], 0);
    // A failed fetch leaves it.
    EXPECT_EQ(Fetch(kMachine, o), 0);
    EXPECT_EQ(context.lastBigUserId, (UInt128{{0x44444444, 0x55555555, 0x6666, 0}}));
    // The next pass makes a context of another family under the same machine number, so the
    // registry is emptied first. The reference from this pass must not be used afterwards.
    Registry()->Clear();
  }
}

// Families 4 to 7 build their mode codes by the context's brand, read on every fetch.
TEST_F(GeneralLogFetch, BrandCodesFollowTheContextsBrand) {
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> record;
    int32_t brand0, brand1;
  };
  // Family 4's record has i 2, s 6 and k 5: 4 + 50 + 1536 + 327680 = 329270. The others have i 3
  // and k 2. The two family 7 records store s, i and k in different places but must give the same
  // codes.
  const Case cases[] = {
      {5, 0, Bytes().U32(0).U16(9).U8(7).U8(0x23), 132968, 1},
      {6, 0, Bytes().U32(0).U16(9).U8(7).U8(0x23), 132968, 1},
      {4, 0, Bytes().U32(0).U32((5u << 27) | 9).U8(0x62), 329270, 1},
      {7, 15, Bytes().U32(0).U32((6u << 28) | 9).U32(0x23), 4 + 50 + 1536 + 131072, 1},
      {7, 16, Bytes().U32(0).U32(9).U32(0).U32(0x236), 4 + 50 + 1536 + 131072, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    // The same record is stored twice, so only the brand can make the two mode codes differ.
    std::vector<uint8_t> two = c.record;
    two.insert(two.end(), c.record.begin(), c.record.end());
    Fill(context, two, 2, kMachine);
    Outputs o;
    LinkScript().Select(kMachine).Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, o), 1);
    EXPECT_EQ(o.v[3], c.brand0);
    EXPECT_EQ(o.v[1], 9);
    // The brand changes between two fetches of one list, with no new read, and the second fetch
    // must already follow it.
    context.brand = 1;
    ASSERT_EQ(Fetch(kMachine, o), 1);
    EXPECT_EQ(o.v[3], c.brand1);
    EXPECT_SCRIPT_DONE();
    Registry()->Clear();
  }
}

TEST_F(GeneralLogFetch, FamilyTwelveKeepsTheBigUserIdOfEachRecord) {
  DeviceContext& context = Make(12);
  Fill(context, Bytes().U32(0).U32(1).U32(2).U32(3).U32(4).U32(0x2C726), 1, kMachine);
  Outputs o;
  LinkScript().Select(kMachine).Install();
  ASSERT_EQ(Fetch(kMachine, o), 1);
  EXPECT_EQ(context.lastBigUserId, (UInt128{{1, 2, 3, 4}}));
  // The mode word 0x2C726 holds 5 from bit 15 up, which is the extra value; its lower bits give
  // the 919093 below.
  EXPECT_EQ(o.v[0], 5);
  // The enroll number is 1 whatever the record holds; its id of four words goes to the context.
  EXPECT_EQ(o.v[1], 1);
  EXPECT_EQ(o.v[2], kMachine);
  EXPECT_EQ(o.v[3], 919093);
  EXPECT_EQ(Fetch(kMachine, o), 0);
  EXPECT_EQ(context.lastBigUserId, (UInt128{{1, 2, 3, 4}}));
}

using ExtendedFetchExport = int32_t(ORVEX_STDCALL*)(uint32_t, int32_t*, int32_t*, int32_t*,
                                                    int32_t*, int32_t*, int32_t*, int32_t*,
                                                    int32_t*, int32_t*, int32_t*, int32_t*);

// As Fetch, with an eleventh output for the record's extension word.
int32_t FetchExtended(uint32_t machine, int32_t* v, ExtendedFetchExport fetch) {
  return fetch(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10);
}

TEST_F(GeneralLogFetch, TheExtendedFetchIsFamilyEightsOnly) {
  const std::vector<uint8_t> records =
      Bytes().U32(86400).U32(42).U32(0x2C726).U32(0xA1B2C3D4).Repeat(2);
  for (const ExtendedFetchExport fetch : {&_GetGeneralLogData_Ext, &_GetAllGLogData_Ext}) {
    // Family 3: nothing happens.
    DeviceContext& three = Make(3);
    // The list is filled and owned by this machine, so the family is the only reason left for the
    // fetch to be refused.
    Fill(three, records, 2, kMachine);
    // Error 3 is set beforehand to show that the refused call leaves even the last error as it
    // was.
    three.lastError = 3;
    int32_t v[11];
    std::fill(std::begin(v), std::end(v), -7);
    LinkScript().Install();
    EXPECT_EQ(FetchExtended(kMachine, v, fetch), 0);
    EXPECT_EQ(three.lastError, 3u);
    EXPECT_EQ(three.glog.cursor, 0u);
    EXPECT_EQ(v[10], -7);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
    Registry()->Clear();
    // Family 8, whatever its version: 16-byte records with the extension word.
    DeviceContext& eight = Make(8, 1);
    Fill(eight, records, 2, kMachine);
    eight.glogExtendedFormat = 1;
    LinkScript().Select(kMachine).Select(kMachine).Install();
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(FetchExtended(kMachine, v, fetch), 1);
      // The extended format adds bit 14 to the mode code: 919093 + 16777216 = 17696309. The time,
      // 86400 seconds, is one day after the start of 2000.
      const int32_t expected[11] = {
          5, 42, kMachine, 17696309, 2000, 1, 2, 0, 0, 0, static_cast<int32_t>(0xA1B2C3D4)};
      EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), v));
    }
    EXPECT_SCRIPT_DONE();
    // The outputs still hold the last record, so they are preset again before the fetch at the
    // end.
    std::fill(std::begin(v), std::end(v), -7);
    EXPECT_EQ(FetchExtended(kMachine, v, fetch), 0);
    EXPECT_EQ(eight.lastError, 6u);
    EXPECT_TRUE(std::all_of(std::begin(v), std::end(v), [](int32_t x) { return x == -7; }));
    Registry()->Clear();
  }
}

// A read then a fetch of every record, end to end.
TEST_F(GeneralLogFetch, ReadThenFetchEveryRecord) {
  // Nothing is put into the list by hand here: the read itself must leave the count, cursor and
  // owner that the fetches use.
  DeviceContext& context = Make(11);
  LinkScript s;
  s.Select(kMachine).Command(263, 0, 0).Reply(1, 3).Command(263, 1, 3).SendData(Le32({1}));
  s.Reply(1, 3);
  s.ReceiveBulk(Bytes().U32(86400).U32(100).U8(15).U32(77).Repeat(3));
  s.SendData(Le32({3})).Reply(1, 0);
  // One select for each of the three fetches follows the read's steps. All are installed at once
  // because the read and the fetches run through a single script.
  s.Select(kMachine).Select(kMachine).Select(kMachine).Install();
  ASSERT_EQ(_ReadAllGLogData(kMachine), 1);
  for (int i = 0; i < 3; ++i) {
    Outputs o;
    ASSERT_EQ(Fetch(kMachine, o), 1);
    // The machine output is the record's own 77, not the number asked for, and mode byte 15 comes
    // out as 22.
    const int32_t expected[10] = {kMachine, 100, 77, 22, 2000, 1, 2, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), o.v));
  }
  EXPECT_SCRIPT_DONE();
  Outputs o;
  EXPECT_EQ(Fetch(kMachine, o), 0);
  EXPECT_EQ(context.lastError, 6u);
}

}  // namespace
