// The super-log fetch through its exports: the frame's owner and end tests, the thirteen outputs,
// the big user ids.
#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"

namespace {

// Holds the thirteen outputs of one fetch, preset to -7 so that Untouched can tell whether a
// failed fetch wrote anything. The check needs a fresh object, since a successful fetch overwrites
// the presets.
struct Outputs {
  int32_t v[13];
  Outputs() { std::fill(std::begin(v), std::end(v), -7); }
  bool Untouched() const {
    return std::all_of(std::begin(v), std::end(v), [](int32_t x) { return x == -7; });
  }
};

using FetchExport = int32_t(ORVEX_STDCALL*)(uint32_t, int32_t*, int32_t*, int32_t*, int32_t*,
                                            int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                            int32_t*, int32_t*, int32_t*, int32_t*);

// Spreads v over the thirteen pointers in the export's order. The last parameter lets a test swap
// in _GetAllSLogData, which has the same signature.
int32_t Fetch(uint32_t machine, Outputs& o, FetchExport fetch = _GetSuperLogData) {
  int32_t* v = o.v;
  return fetch(machine, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10,
               v + 11, v + 12);
}

// Puts records into the context's super-log list as a completed read leaves them.
void Fill(DeviceContext& context, const std::vector<uint8_t>& records, uint32_t count,
          uint32_t owner) {
  // ASSERT_TRUE returns from Fill alone, not from the calling test, and it needs a function that
  // returns void. Prepare has to come before the copy, which writes into the storage it provides.
  ASSERT_TRUE(context.dataBuffer.Prepare(records.size()));
  std::copy(records.begin(), records.end(), context.dataBuffer.data());
  context.slog = {count, 0, owner};
}

// 2001-02-03 04:05:06 is day 399 (from 0) of the count.
constexpr uint32_t kTime = ((399 * 24 + 4) * 60 + 5) * 60 + 6;

class SuperLogFetch : public ContextTest {};

TEST_F(SuperLogFetch, HandsOutEachRecordOnceThenEnds) {
  DeviceContext& context = Make(5);
  // Layout S3: time, u16 user, code, a byte, u16 user, backup.
  Fill(context,
       Bytes()
           .U32(kTime)
           .U16(1234)
           .U8(11)
           .U8(0)
           .U16(4321)
           .U8(0)
           .U8(0)
           .U32(0)
           .U32(kTime + 1)
           .U16(65535)
           .U8(1)
           .U8(0)
           .U16(2)
           .U8(9)
           .U8(0)
           .U32(0),
       2, kMachine);
  for (const FetchExport fetch : {&_GetSuperLogData, &_GetAllSLogData}) {
    // Fetching moves only the cursor and leaves the records in place, so rewinding it lets the
    // second export hand out the same two.
    context.slog.cursor = 0;
    Outputs a;
    LinkScript().Select(kMachine).Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, a, fetch), 1);
    EXPECT_EQ(context.lastError, 0u);
    // Code 11 comes out as 6 through the context's code map, and for this code the recorded backup
    // number 0 is replaced by 10. The machine outputs all repeat the machine number, because this
    // layout supplies no machine values.
    const int32_t first[13] = {kMachine, 1234, kMachine, 4321, kMachine, 6, 10,
                               2001,     2,    3,        4,    5,        6};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), a.v));
    ASSERT_EQ(Fetch(kMachine, a, fetch), 1);
    EXPECT_SCRIPT_DONE();
    // User 65535 must stay positive; a sign-extended 16-bit read would give -1. Code 1 maps to 23,
    // and backup number 9 passes through unchanged.
    const int32_t second[13] = {kMachine, 65535, kMachine, 2, kMachine, 23, 9, 2001, 2, 3, 4, 5, 7};
    EXPECT_TRUE(std::equal(std::begin(second), std::end(second), a.v));
    EXPECT_EQ(context.slog.cursor, 2u);
    // The end: nothing selected or written.
    Outputs end;
    LinkScript().Install();
    EXPECT_EQ(Fetch(kMachine, end, fetch), 0);
    EXPECT_EQ(context.lastError, 6u);
    EXPECT_TRUE(end.Untouched());
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  }
}

TEST_F(SuperLogFetch, AnotherMachineNumberIsRefusedBeforeTheEndTest) {
  DeviceContext& context = Make(0);
  Fill(context, Records(2, 12), 2, 8);
  // At cursor 0 records are left, and cursor 2 is the end. Both must give last error 4 and not 6,
  // which shows that the owner is compared first.
  for (const uint32_t cursor : {0u, 2u}) {
    context.slog.cursor = cursor;
    Outputs o;
    LinkScript().Install();
    EXPECT_EQ(Fetch(kMachine, o), 0);
    EXPECT_EQ(context.lastError, 4u);
    EXPECT_TRUE(o.Untouched());
    EXPECT_EQ(context.slog.cursor, cursor);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  }
  // A list never read is empty.
  Registry()->Clear();
  DeviceContext& fresh = Make(0);
  Outputs o;
  // A new context's list gets past the owner test, so the result is the end, last error 6, and not
  // the owner error 4.
  EXPECT_EQ(Fetch(kMachine, o), 0);
  EXPECT_EQ(fresh.lastError, 6u);
  EXPECT_TRUE(o.Untouched());
}

TEST_F(SuperLogFetch, NullOutputsAreSkipped) {
  DeviceContext& context = Make(0);
  // Of the two single bytes, 2 is the backup number and 8 the code, which family 0 turns into 6.
  Fill(context, Bytes().U32(0).U16(5).U16(6).U8(2).U8(8).U16(0), 1, kMachine);
  int32_t code = -1;
  LinkScript().Select(kMachine).Install();
  EXPECT_EQ(_GetSuperLogData(kMachine, nullptr, nullptr, nullptr, nullptr, nullptr, &code, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(code, 6);
  // The record counts as handed out even though twelve of its outputs were skipped.
  EXPECT_EQ(context.slog.cursor, 1u);
}

TEST_F(SuperLogFetch, BigUserIdsAreKeptFromEachFetchedRecord) {
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> records;
    UInt128 first, second;
    int32_t enrollNumber1;
  };
  // Family 12 stores four full words of id. In version 1042 the id ends with the low half of the
  // third word, so 0xFFFF0003 must come out as 3 and the fourth word as 0. The first user output
  // is then a fixed 1 or 0, as the id takes its place.
  const Case cases[] = {
      {12, 0,
       Bytes()
           .U32(60)
           .U32(1)
           .U32(2)
           .U32(3)
           .U32(4)
           .U32(77)
           .U8(0)
           .U8(0)
           .U16(0)
           .U32(60)
           .U32(5)
           .U32(6)
           .U32(7)
           .U32(8)
           .U32(77)
           .U8(0)
           .U8(0)
           .U16(0),
       UInt128{{1, 2, 3, 4}}, UInt128{{5, 6, 7, 8}}, 1},
      {2, 1042,
       Bytes()
           .U32(60)
           .U32(1)
           .U32(2)
           .U32(0xFFFF0003)
           .U32(0)
           .U32(0)
           .U16(0)
           .U32(60)
           .U32(5)
           .U32(6)
           .U32(0x00000007)
           .U32(0)
           .U32(0)
           .U16(0),
       UInt128{{1, 2, 3, 0}}, UInt128{{5, 6, 7, 0}}, 0},
      {13, 1042,
       Bytes()
           .U32(60)
           .U32(1)
           .U32(2)
           .U32(3)
           .U32(0)
           .U32(0)
           .U16(0)
           .U32(60)
           .U32(5)
           .U32(6)
           .U32(7)
           .U32(0)
           .U32(0)
           .U16(0),
       UInt128{{1, 2, 3, 0}}, UInt128{{5, 6, 7, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    DeviceContext& context = Make(c.family, c.version);
    Fill(context, c.records, 2, kMachine);
    Outputs o;
    // Two selects serve three fetches: the third is past the last record and ends before
    // selecting.
    LinkScript().Select(kMachine).Select(kMachine).Install();
    ASSERT_EQ(Fetch(kMachine, o), 1);
    EXPECT_EQ(context.lastBigUserId, c.first);
    EXPECT_EQ(o.v[1], c.enrollNumber1);
    ASSERT_EQ(Fetch(kMachine, o), 1);
    // Each successful fetch replaces the kept id, so it has to be picked up before the next one.
    EXPECT_EQ(context.lastBigUserId, c.second);
    // A failed fetch leaves it.
    EXPECT_EQ(Fetch(kMachine, o), 0);
    EXPECT_EQ(context.lastBigUserId, c.second);
    Registry()->Clear();
  }
}

}  // namespace
