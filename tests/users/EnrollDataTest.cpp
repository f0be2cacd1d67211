// Enrolment data through the exports, exchange by exchange: every kind of backup number read,
// written and deleted, the refusals, the host's data forms and the faults at every step.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DotNetMode.h"
#include "core/LittleEndian.h"
#include "tests/support/ContextTest.h"
#include "tests/support/HostStrings.h"
#include "tests/support/ResourceFaults.h"

namespace {

constexpr uint32_t kEnroll = 5;
// A block is 354 int32_t elements long, the large one 6917; the array bounds checked further down
// follow from these two sizes.
constexpr uint32_t kBlock = 1416;
constexpr uint32_t kLarge = 27668;
// Put into buffers and outputs ahead of a call; finding it afterwards shows that the call wrote
// nothing there.
constexpr uint32_t kUntouched = 0xA5A5A5A5;

// Makes bytes that differ by seed and by place. i * 7 alone repeats after 256 bytes, so i >> 8
// shifts each further run of 256 by one: with seed 3, byte 0 is 93 and byte 256 is 94. Without it
// a part copied 256 bytes too far would go unnoticed.
std::vector<uint8_t> Pattern(uint32_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7 + (i >> 8));
  return bytes;
}

// The top four bits take the backup number and the lower 28 the enrolment number, so Packed(3, 5)
// is 0x30000005. Neither is masked: a backup number above 15 would lose its high bits, and an
// enrolment number of 2^28 or more would run into the backup number.
uint32_t Packed(uint32_t backup, uint32_t enroll) {
  return (backup << 28) | enroll;
}

// A host buffer big enough for the largest block, as int32_t like the host's.
struct HostBuffer {
  std::vector<int32_t> words = std::vector<int32_t>(kLarge / 4, static_cast<int32_t>(kUntouched));
  int32_t* data() { return words.data(); }
  // The buffer as a VT_BYREF | VT_I4 VARIANT points at it (LONG is long on Windows).
  LONG* AsLongs() { return reinterpret_cast<LONG*>(words.data()); }
  std::vector<uint8_t> Bytes(uint32_t size) const {
    std::vector<uint8_t> bytes(size);
    std::memcpy(bytes.data(), words.data(), size);
    return bytes;
  }
  // Overwrites the start of the buffer and leaves the rest as it was, so a 4-byte piece changes
  // the first word only. The source must not be longer than kLarge.
  void Fill(const std::vector<uint8_t>& bytes) {
    std::memcpy(words.data(), bytes.data(), bytes.size());
  }
  bool Untouched() const {
    return std::all_of(words.begin(), words.end(),
                       [](int32_t w) { return static_cast<uint32_t>(w) == kUntouched; });
  }
};

// Sets dotNetMode for one test and clears it again, since nothing else in the library does.
class DotNetModeOn {
 public:
  // Being tied to a scope, the mode also ends when a test returns early or when one lambda of a
  // case table is done.
  DotNetModeOn() { dotNetMode.store(1); }
  ~DotNetModeOn() { dotNetMode.store(0); }
};

// How each kind of piece is read: the command, its parameters, and how the piece comes.
struct GetCase {
  uint32_t backup;
  uint32_t code, p1, p2;
  uint32_t size;  // 4: a data block, else a bulk block
};

// The rows for blocks 0, 3 and 9 share p1 = 1 and carry the backup number packed into p2. For 10,
// 11, 14, 15 and 17, p1 is the backup number less 8 (14 gives 6) and p2 is the plain enrolment
// number; 16 has a command of its own. Other tests pick rows by index (1, 3, 7 and 8), so the
// order matters.
const GetCase kGetCases[] = {
    {0, 257, 1, Packed(0, kEnroll), kBlock},
    {3, 257, 1, Packed(3, kEnroll), kBlock},
    {9, 257, 1, Packed(9, kEnroll), kBlock},
    {10, 257, 2, kEnroll, 4},
    {11, 257, 3, kEnroll, 4},
    {14, 257, 6, kEnroll, 4},
    {15, 257, 7, kEnroll, 4},
    {16, 295, 0, kEnroll, 4},
    {17, 257, 9, kEnroll, kLarge},
};

LinkScript GetScript(const GetCase& c, uint32_t privilege, const std::vector<uint8_t>& piece) {
  LinkScript s;
  // The privilege comes back as the second value of the command's reply, ahead of the piece
  // itself.
  s.Select(ContextTest::kMachine).Command(c.code, c.p1, c.p2).Reply(1, privilege);
  if (c.size == 4) {
    s.ReceiveData(piece);
  } else {
    s.ReceiveBulk(piece);
  }
  return s;
}

// How each kind of piece is written, for the privilege 3 and the value 0x11223344.
struct SetCase {
  uint32_t backup;  // as given to the export
  uint32_t code, p1, p2;
  uint32_t size;
  uint32_t uploadReplyMs;
};

constexpr uint32_t kPrivilege = 3;
constexpr uint32_t kValue = 0x11223344;

// p1 is the privilege times 16 plus the kind: 3 * 16 + 1 = 49 for block 0. With 20 added, a backup
// number means the same piece, so 31 is sent just like 11; but 25 goes as block 5 with kind 0,
// hence 48. Rows 0, 2, 3 and 9 are picked by index elsewhere.
const SetCase kSetCases[] = {
    {0, 258, 3 * 16 + 1, Packed(0, kEnroll), kBlock, 20000},
    {5, 258, 49, Packed(5, kEnroll), kBlock, 20000},
    {25, 258, 48, Packed(5, kEnroll), kBlock, 20000},  // 20 to 29: the blocks with kind 0
    {10, 258, 3 * 16 + 2, kEnroll, 4, 20000},
    {11, 258, 3 * 16 + 3, kEnroll, 4, 20000},
    {31, 258, 3 * 16 + 3, kEnroll, 4, 20000},
    {14, 258, 3 * 16 + 6, kEnroll, 4, 5000},
    {15, 258, 3 * 16 + 7, kEnroll, 4, 20000},
    {35, 258, 3 * 16 + 7, kEnroll, 4, 20000},
    {16, 296, 0, kEnroll, 4, 5000},  // the privilege is not sent
};

LinkScript SetScript(const SetCase& c, const std::vector<uint8_t>& piece, uint32_t status = 1,
                     uint32_t reason = 0) {
  LinkScript s;
  // The command itself is accepted here in every case; status and reason go to the second reply,
  // the one after the upload.
  s.Select(ContextTest::kMachine).Command(c.code, c.p1, c.p2).Reply(1, 0);
  if (c.size == 4) {
    s.SendData(piece);
  } else {
    s.SendBulk(piece);
  }
  return s.Reply(status, reason, c.uploadReplyMs);
}

// The backup-17 set: both uploads, the first made of the 1416 bytes in enrollBuffer and the
// start of the new block.
LinkScript LargeSetScript(const std::vector<uint8_t>& enrollBuffer,
                          const std::vector<uint8_t>& block, uint32_t firstStatus = 1,
                          uint32_t lastStatus = 1) {
  std::vector<uint8_t> first(enrollBuffer.begin(), enrollBuffer.end());
  // 1416 bytes of enrollBuffer and 27668 - 1416 = 26252 of the block make the first upload exactly
  // as long as the second. That needs enrollBuffer to hold kBlock bytes.
  first.insert(first.end(), block.begin(), block.begin() + (kLarge - kBlock));
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(258, kPrivilege * 16 + 9, kEnroll).Reply(1, 0);
  s.SendBulk(first).Reply(firstStatus, 0, 20000);
  // The second round sends the same command again and then the whole block from its start,
  // whatever the first status was.
  s.Command(258, kPrivilege * 16 + 9, kEnroll).Reply(1, 0);
  return s.SendBulk(block).Reply(lastStatus, 0, 20000);
}

class EnrollData : public ContextTest {};

TEST_F(EnrollData, GetsEveryKindOfPiece) {
  for (const GetCase& c : kGetCases) {
    SCOPED_TRACE(c.backup);
    DeviceContext& context = Make(3);
    const std::vector<uint8_t> piece = Pattern(c.size, c.backup);
    GetScript(c, 4, piece).Install();
    HostBuffer buffer;
    uint32_t privilege = kUntouched;
    uint32_t value = kUntouched;
    EXPECT_EQ(_GetEnrollData1(kMachine, kEnroll, c.backup, &privilege, buffer.data(), &value), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(privilege, 4u);
    if (c.size == 4) {
      EXPECT_EQ(value, ReadU32(piece.data()));
      EXPECT_TRUE(buffer.Untouched());  // the data parameter is not used for a value
    } else {
      EXPECT_EQ(buffer.Bytes(c.size), piece);
      EXPECT_EQ(value, kUntouched);  // nor the value output for a block
    }
    // Takes the context out again so that the next round starts with a fresh one under the same
    // machine number.
    Registry()->Clear();
  }
}

TEST_F(EnrollData, SetsEveryKindOfPiece) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE(c.backup);
    DeviceContext& context = Make(3);
    std::vector<uint8_t> piece = c.size == 4 ? Le32({kValue}) : Pattern(c.size, c.backup);
    SetScript(c, piece).Install();
    HostBuffer buffer;
    // For a value the buffer keeps its marker words; sending them instead of kValue would not
    // match the script.
    if (c.size != 4) buffer.Fill(piece);
    EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, c.backup, kPrivilege, buffer.data(), kValue), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
  // A value set reads no data: a null data pointer is fine.
  Make(3);
  SetScript(kSetCases[3], Le32({kValue})).Install();
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 10, kPrivilege, nullptr, kValue), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(EnrollData, TheLargeBlockGoesUpTwiceAndOnlyTheLastReplyCounts) {
  DeviceContext& context = Make(3);
  // A get of block 3 leaves its bytes in enrollBuffer; the first upload begins with them.
  const std::vector<uint8_t> block3 = Pattern(kBlock, 3);
  HostBuffer buffer;
  uint32_t privilege = 0;
  GetScript(kGetCases[1], 0, block3).Install();
  ASSERT_EQ(_GetEnrollData1(kMachine, kEnroll, 3, &privilege, buffer.data(), nullptr), 1);
  const std::vector<uint8_t> large = Pattern(kLarge, 17);
  buffer.Fill(large);
  // With a first status of 0 the set still goes on and succeeds. Both rounds expect block3 at the
  // head of the first upload, so a large set must leave enrollBuffer as it found it.
  for (const uint32_t firstStatus : {1u, 0u}) {
    SCOPED_TRACE(firstStatus);
    LargeSetScript(block3, large, firstStatus).Install();
    EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 17, kPrivilege, buffer.data(), 0), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
  }
  // Given as 37, and refused at the end: lastError 5, not 8.
  LargeSetScript(block3, large, 1, 0).Install();
  // 37 less 20 is 17, and unlike the numbers 20 to 29 it keeps its kind, 9.
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 37, kPrivilege, buffer.data(), 0), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // On a new context no block has passed through enrollBuffer: it is zero.
  Registry()->Clear();
  Make(3);
  LargeSetScript(std::vector<uint8_t>(kBlock, 0), large).Install();
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 17, kPrivilege, buffer.data(), 0), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(EnrollData, RefusedUploads) {
  struct Case {
    SetCase set;
    uint32_t reason;
    uint32_t lastError;
  };
  // lastError 8 takes both a block and the reason 3; a block with the reason 2, or a value with
  // the reason 3, gives 5.
  const Case cases[] = {
      {kSetCases[0], 3, 8},  // a block refused with the reason 3
      {kSetCases[0], 2, 5}, {kSetCases[2], 3, 8}, {kSetCases[3], 3, 5},  // a value: no code 8
      {kSetCases[9], 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set.backup << " " << c.reason);
    DeviceContext& context = Make(3);
    const std::vector<uint8_t> piece =
        c.set.size == 4 ? Le32({kValue}) : Pattern(c.set.size, c.set.backup);
    SetScript(c.set, piece, 0, c.reason).Install();
    HostBuffer buffer;
    buffer.Fill(piece);
    EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, c.set.backup, kPrivilege, buffer.data(), kValue),
              0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.lastError);
    Registry()->Clear();
  }
  // The first reply refused: nothing goes up.
  DeviceContext& context = Make(3);
  // The status 0x10000 is not zero and still counts as a refusal. The reason 3 does not lead to 8
  // here, because that belongs to the reply after an upload.
  LinkScript()
      .Select(kMachine)
      .Command(258, kPrivilege * 16 + 1, Packed(0, kEnroll))
      .Reply(0x10000, 3)
      .Install();
  HostBuffer buffer;
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 0, kPrivilege, buffer.data(), 0), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
}

TEST_F(EnrollData, DeletesEveryKindOfPiece) {
  struct Case {
    uint32_t backup, p1, p2;
    bool sent;
  };
  // The kinds do not simply follow the backup numbers: 12 has kind 5 and 13 has kind 4. For 14 and
  // 16 the call succeeds, yet the terminal is only selected and no delete command goes out.
  const Case cases[] = {
      {0, 1, Packed(0, kEnroll), true},
      {9, 1, Packed(9, kEnroll), true},
      {10, 2, kEnroll, true},
      {11, 3, kEnroll, true},
      {12, 5, kEnroll, true},
      {13, 4, kEnroll, true},
      {15, 2, kEnroll, true},  // the kind of 10
      {17, 9, kEnroll, true},
      {14, 0, 0, false},
      {16, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    DeviceContext& context = Make(3);
    LinkScript s;
    s.Select(kMachine);
    if (c.sent) s.Command(259, c.p1, c.p2).Reply(1, 0);
    s.Install();
    EXPECT_EQ(_DeleteEnrollData(kMachine, kEnroll, 0, c.backup), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
  DeviceContext& context = Make(3);
  LinkScript().Select(kMachine).Command(259, 2, kEnroll).Reply(0, 0).Install();
  EXPECT_EQ(_DeleteEnrollData(kMachine, kEnroll, 0, 10), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
}

TEST_F(EnrollData, BackupNumbersTwelveAndThirteenAreRefusedAfterTheSelection) {
  DeviceContext& context = Make(3);
  HostBuffer buffer;
  uint32_t privilege = kUntouched;
  uint32_t value = kUntouched;
  // Unlike the numbers refused in RefusedArgumentsSendNothing, these two pass the first check of
  // the arguments, so the script expects the selection and nothing after it.
  for (const uint32_t backup : {12u, 13u}) {
    LinkScript().Select(kMachine).Install();
    EXPECT_EQ(_GetEnrollData1(kMachine, kEnroll, backup, &privilege, buffer.data(), &value), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
    // A set also takes the form with 20 added, so 32 and 33 have to be refused in the same way.
    for (const uint32_t given : {backup, backup + 20}) {
      LinkScript().Select(kMachine).Install();
      EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, given, 0, buffer.data(), 0), 0);
      EXPECT_SCRIPT_DONE();
      EXPECT_EQ(context.lastError, 4u);
    }
  }
  EXPECT_EQ(privilege, kUntouched);
  EXPECT_EQ(value, kUntouched);
}

TEST_F(EnrollData, RefusedArgumentsSendNothing) {
  HostBuffer buffer;
  uint32_t privilege = 0;
  uint32_t value = 0;
  // Its address serves as the data argument under dotNetMode, where the parameter points to the
  // buffer pointer: the argument is not null, but the pointer found through it is.
  int32_t* nullInside = nullptr;
  VARIANT empty;
  VariantInit(&empty);
  VARIANT byReference;
  VariantInit(&byReference);
  // A get may write through this form, but a set refuses it, although it points at a buffer that
  // is large enough.
  byReference.vt = VT_BYREF | VT_I4;
  byReference.plVal = buffer.AsLongs();
  VARIANT nullReference;
  VariantInit(&nullReference);
  nullReference.vt = VT_BYREF | VT_I4;
  VARIANT shortArray;
  VariantInit(&shortArray);
  shortArray.vt = VT_ARRAY | VT_I4;
  // 353 elements are 1412 bytes, 4 short of the 1416 that a block takes.
  shortArray.parray = SafeArrayCreateVector(VT_I4, 0, 353);
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"get, enrolment number 0",
       [&] { return _GetEnrollData1(kMachine, 0, 0, &privilege, buffer.data(), &value); }},
      {"get, backup number 18",
       [&] { return _GetEnrollData1(kMachine, kEnroll, 18, &privilege, buffer.data(), &value); }},
      {"get, backup number 25",
       [&] { return _GetEnrollData1(kMachine, kEnroll, 25, &privilege, buffer.data(), &value); }},
      {"get, null privilege",
       [&] { return _GetEnrollData1(kMachine, kEnroll, 0, nullptr, buffer.data(), &value); }},
      {"get of a block, null data",
       [&] { return _GetEnrollData1(kMachine, kEnroll, 0, &privilege, nullptr, &value); }},
      {"get of a block, null VARIANT",
       [&] { return _GetEnrollData(kMachine, kEnroll, 0, 1, &privilege, nullptr, &value); }},
      {"get of a block, VT_BYREF | VT_I4 without a buffer",
       [&] { return _GetEnrollData(kMachine, kEnroll, 0, 1, &privilege, &nullReference, &value); }},
      {"get of a value, null value",
       [&] { return _GetEnrollData1(kMachine, kEnroll, 10, &privilege, buffer.data(), nullptr); }},
      {"set, backup number 18",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 18, 0, buffer.data(), 0); }},
      {"set, backup number 19",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 19, 0, buffer.data(), 0); }},
      {"set, backup number 38",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 38, 0, buffer.data(), 0); }},
      {"set, backup number 2^32 - 1",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 0xFFFFFFFFu, 0, buffer.data(), 0); }},
      {"set, privilege 5",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 0, 5, buffer.data(), 0); }},
      {"set, enrolment number 65536 on family 0",
       [&] { return _SetEnrollData1(kMachine, 65536, 10, 0, buffer.data(), 0); }},
      {"set of a block, null data",
       [&] { return _SetEnrollData1(kMachine, kEnroll, 0, 0, nullptr, 0); }},
      {"set of a block, null VARIANT",
       [&] { return _SetEnrollData(kMachine, kEnroll, 0, 0, 0, nullptr, 0); }},
      {"set of a block, empty VARIANT",
       [&] { return _SetEnrollData(kMachine, kEnroll, 0, 0, 0, &empty, 0); }},
      {"set of a block, VT_BYREF | VT_I4",
       [&] { return _SetEnrollData(kMachine, kEnroll, 0, 0, 0, &byReference, 0); }},
      {"set of a block, an array one element short",
       [&] { return _SetEnrollData(kMachine, kEnroll, 0, 0, 0, &shortArray, 0); }},
      {"set under dotNetMode, null buffer pointer",
       [&] {
         // Lives until the lambda returns, so the cases after this one run with the mode off
         // again.
         DotNetModeOn on;
         return _SetEnrollData1(kMachine, kEnroll, 0, 0, reinterpret_cast<int32_t*>(&nullInside),
                                0);
       }},
      {"get under dotNetMode, null buffer pointer",
       [&] {
         DotNetModeOn on;
         return _GetEnrollData1(kMachine, kEnroll, 0, &privilege,
                                reinterpret_cast<int32_t*>(&nullInside), nullptr);
       }},
      {"delete, backup number 18", [&] { return _DeleteEnrollData(kMachine, kEnroll, 0, 18); }},
      {"delete, backup number 25", [&] { return _DeleteEnrollData(kMachine, kEnroll, 0, 25); }},
      {"delete, enrolment number 0", [&] { return _DeleteEnrollData(kMachine, 0, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Family 0 is used because its enrolment numbers end at 65535, which makes 65536 a refused
    // argument in the table.
    DeviceContext& context = Make(0);
    LinkScript().Install();
    EXPECT_EQ(c.call(), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
    Registry()->Clear();
  }
  VariantClear(&shortArray);
}

TEST_F(EnrollData, EnrollmentNumberBoundsByFamily) {
  struct Case {
    uint32_t family, number;
    bool valid;
  };
  // By these rows families 0, 1, 5, 6, 9 and 14 refuse 65536, while 2, 3, 4, 7, 8, 10, 11, 12 and
  // 13 accept that number or a larger one. Families 3 and 13 are tried on both sides of their
  // limit of 99999999.
  const Case cases[] = {
      {0, 1, true},         {0, 65535, true},     {0, 65536, false},      {1, 65536, false},
      {5, 65536, false},    {6, 65536, false},    {9, 65536, false},      {14, 65536, false},
      {2, 65536, true},     {3, 99999999, true},  {3, 100000000, false},  {4, 65536, true},
      {7, 99999999, true},  {8, 65536, true},     {10, 99999999, true},   {11, 65536, true},
      {12, 99999999, true}, {13, 99999999, true}, {13, 100000000, false}, {2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " number " << c.number);
    DeviceContext& context = Make(c.family);
    LinkScript s;
    if (c.valid) s.Select(kMachine).Command(259, 2, c.number).Reply(1, 0);
    s.Install();
    EXPECT_EQ(_DeleteEnrollData(kMachine, c.number, 0, 10), c.valid ? 1 : 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.valid ? 0u : 4u);
    Registry()->Clear();
  }
}

TEST_F(EnrollData, VariantFormsOfAGet) {
  const std::vector<uint8_t> block = Pattern(kBlock, 2);
  uint32_t privilege = 0;
  // Runs one get against a script of its own. Backup number 17 uses the row of the large block and
  // needs piece to point at kLarge bytes; without the last two arguments block 2 is read.
  const auto get = [&](VARIANT* v, uint32_t backup = 2,
                       const std::vector<uint8_t>* piece = nullptr) {
    const GetCase c = backup == 17 ? kGetCases[8] : GetCase{2, 257, 1, Packed(2, kEnroll), kBlock};
    GetScript(c, 1, piece != nullptr ? *piece : block).Install();
    const int32_t result = _GetEnrollData(kMachine, kEnroll, 0, backup, &privilege, v, nullptr);
    EXPECT_SCRIPT_DONE();
    return result;
  };
  // Copies the elements out while the array is locked and unlocks it before returning. size must
  // not exceed what the array holds.
  const auto arrayBytes = [](VARIANT* v, uint32_t size) {
    void* data = nullptr;
    SafeArrayAccessData(v->parray, &data);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    SafeArrayUnaccessData(v->parray);
    return bytes;
  };
  const auto bounds = [](VARIANT* v) {
    // -1 is no bound that the checks expect, so a failed query cannot pass for a lower bound of 0.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(v->parray, 1, &lower);
    SafeArrayGetUBound(v->parray, 1, &upper);
    return std::pair<LONG, LONG>(lower, upper);
  };
  Make(3);
  {
    SCOPED_TRACE("empty: a new array of 354 elements");
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(get(&v), 1);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
    EXPECT_EQ(bounds(&v), (std::pair<LONG, LONG>(0, 353)));
    EXPECT_EQ(arrayBytes(&v, kBlock), block);
    VariantClear(&v);
  }
  {
    SCOPED_TRACE("a matching array is kept");
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_I4;
    v.parray = SafeArrayCreateVector(VT_I4, 0, 354);
    SAFEARRAY* same = v.parray;
    ASSERT_EQ(get(&v), 1);
    // The pointer is compared as well as the content, so making a new array of the same size would
    // fail here.
    EXPECT_EQ(v.parray, same);
    EXPECT_EQ(arrayBytes(&v, kBlock), block);
    VariantClear(&v);
  }
  {
    SCOPED_TRACE("a wrong-sized array is resized, keeping its lower bound");
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_I4;
    v.parray = SafeArrayCreateVector(VT_I4, 1, 10);
    ASSERT_EQ(get(&v), 1);
    // From 10 elements to 354, with the first index still 1, so the last one is 354 and not 353.
    EXPECT_EQ(bounds(&v), (std::pair<LONG, LONG>(1, 354)));
    EXPECT_EQ(arrayBytes(&v, kBlock), block);
    VariantClear(&v);
  }
  {
    SCOPED_TRACE("a string is cleared and replaced");
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(Wide("text").c_str());
    ASSERT_EQ(get(&v), 1);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
    EXPECT_EQ(arrayBytes(&v, kBlock), block);
    VariantClear(&v);
  }
  {
    SCOPED_TRACE("the large block: 6917 elements");
    const std::vector<uint8_t> large = Pattern(kLarge, 17);
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(get(&v, 17, &large), 1);
    EXPECT_EQ(bounds(&v), (std::pair<LONG, LONG>(0, 6916)));
    EXPECT_EQ(arrayBytes(&v, kLarge), large);
    VariantClear(&v);
  }
  {
    SCOPED_TRACE("by reference: the bytes go to its buffer and the VARIANT stays");
    HostBuffer buffer;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_I4;
    v.plVal = buffer.AsLongs();
    ASSERT_EQ(get(&v), 1);
    EXPECT_EQ(v.vt, VT_BYREF | VT_I4);
    EXPECT_EQ(v.plVal, buffer.AsLongs());
    EXPECT_EQ(buffer.Bytes(kBlock), block);
  }
}

TEST_F(EnrollData, SetFromAVariantArray) {
  Make(3);
  const std::vector<uint8_t> block = Pattern(kBlock, 6);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 400);  // longer than the block: its start is read
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  // Only the first 1416 of the array's 1600 bytes are filled; the script expects exactly those to
  // go up.
  std::memcpy(data, block.data(), kBlock);
  SafeArrayUnaccessData(v.parray);
  SetScript({6, 258, 16 + 1, Packed(6, kEnroll), kBlock, 20000}, block).Install();
  EXPECT_EQ(_SetEnrollData(kMachine, kEnroll, 0, 6, 1, &v, 0), 1);
  EXPECT_SCRIPT_DONE();
  VariantClear(&v);
}

TEST_F(EnrollData, DotNetModeReadsTheBufferPointerOnceMore) {
  Make(3);
  DotNetModeOn on;
  HostBuffer buffer;
  // Under dotNetMode the data argument is the address of this variable, and the library takes the
  // buffer's address from it. The casts below only satisfy the parameter's type.
  int32_t* pointer = buffer.data();
  const std::vector<uint8_t> block = Pattern(kBlock, 1);
  uint32_t privilege = 0;
  GetScript({1, 257, 1, Packed(1, kEnroll), kBlock}, 2, block).Install();
  EXPECT_EQ(_GetEnrollData1(kMachine, kEnroll, 1, &privilege, reinterpret_cast<int32_t*>(&pointer),
                            nullptr),
            1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(buffer.Bytes(kBlock), block);
  SetScript({1, 258, 16 + 1, Packed(1, kEnroll), kBlock, 20000}, block).Install();
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 1, 1, reinterpret_cast<int32_t*>(&pointer), 0), 1);
  EXPECT_SCRIPT_DONE();
  // A value's data parameter is not read, not even through.
  SetScript(kSetCases[3], Le32({kValue})).Install();
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 10, kPrivilege, nullptr, kValue), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(EnrollData, AFaultAtEveryStepOfEachExchange) {
  const std::vector<uint8_t> large = Pattern(kLarge, 17);
  struct Case {
    const char* what;
    LinkScript script;
    std::function<int32_t(HostBuffer&, uint32_t*, uint32_t*)> call;
  };
  const Case exchanges[] = {
      {"get of a block", GetScript(kGetCases[1], 1, Pattern(kBlock, 3)),
       [](HostBuffer& b, uint32_t* p, uint32_t* v) {
         return _GetEnrollData1(kMachine, kEnroll, 3, p, b.data(), v);
       }},
      {"get of a value", GetScript(kGetCases[3], 1, Le32({9})),
       [](HostBuffer& b, uint32_t* p, uint32_t* v) {
         return _GetEnrollData1(kMachine, kEnroll, 10, p, b.data(), v);
       }},
      {"get of value 16", GetScript(kGetCases[7], 1, Le32({9})),
       [](HostBuffer& b, uint32_t* p, uint32_t* v) {
         return _GetEnrollData1(kMachine, kEnroll, 16, p, b.data(), v);
       }},
      {"get of the large block", GetScript(kGetCases[8], 1, large),
       [](HostBuffer& b, uint32_t* p, uint32_t* v) {
         return _GetEnrollData1(kMachine, kEnroll, 17, p, b.data(), v);
       }},
      {"set of a block", SetScript(kSetCases[0], std::vector<uint8_t>(kBlock, 0xA5)),
       [](HostBuffer& b, uint32_t*, uint32_t*) {
         // The buffer goes up as it was constructed: kUntouched is A5 in each of its bytes, which
         // is the piece the script expects.
         return _SetEnrollData1(kMachine, kEnroll, 0, kPrivilege, b.data(), kValue);
       }},
      {"set of a value", SetScript(kSetCases[3], Le32({kValue})),
       [](HostBuffer& b, uint32_t*, uint32_t*) {
         return _SetEnrollData1(kMachine, kEnroll, 10, kPrivilege, b.data(), kValue);
       }},
      {"set of value 16", SetScript(kSetCases[9], Le32({kValue})),
       [](HostBuffer& b, uint32_t*, uint32_t*) {
         return _SetEnrollData1(kMachine, kEnroll, 16, kPrivilege, b.data(), kValue);
       }},
      {"set of the large block", LargeSetScript(std::vector<uint8_t>(kBlock, 0), large),
       [&](HostBuffer& b, uint32_t*, uint32_t*) {
         // Filled inside the call because each run starts by replacing the buffer with a new one.
         b.Fill(large);
         return _SetEnrollData1(kMachine, kEnroll, 17, kPrivilege, b.data(), kValue);
       }},
      {"delete", LinkScript().Select(kMachine).Command(259, 9, kEnroll).Reply(1, 0),
       [](HostBuffer&, uint32_t*, uint32_t*) {
         return _DeleteEnrollData(kMachine, kEnroll, 0, 17);
       }},
  };
  for (const Case& e : exchanges) {
    SCOPED_TRACE(e.what);
    HostBuffer buffer;
    uint32_t privilege = kUntouched;
    uint32_t value = kUntouched;
    ForEachLinkFault(
        e.script,
        [&] {
          // A new context for each run also means a zero enrollBuffer, with which the first upload
          // in the large set's script begins; bytes left by an earlier exchange would break the
          // match.
          Registry()->Clear();
          Make(3);
          buffer = HostBuffer();
          EXPECT_EQ(e.call(buffer, &privilege, &value), 0);
        },
        [&](size_t, uint32_t op) {
          // Looked up again, since the run replaced the context and a reference taken before it
          // would no longer be the right one.
          EXPECT_EQ(FindRegisteredContext(kMachine)->lastError, FailureErrorFor(op));
          // Neither output is reset between runs, so a write by one failed call would show in the
          // checks from then on.
          EXPECT_EQ(privilege, kUntouched);
          EXPECT_EQ(value, kUntouched);
          // True when the name starts with "get". A set may fill the buffer itself, as the large
          // one does, so the check is left to the gets.
          if (std::string(e.what).rfind("get", 0) == 0) {
            EXPECT_TRUE(buffer.Untouched());
          }
        });
  }
}

TEST_F(EnrollData, TheLargeBufferCannotBeHad) {
  DeviceContext& context = Make(3);
  // Planted to show that a missing large buffer makes the call return 0 without setting lastError.
  context.lastError = 6;
  HostBuffer buffer;
  uint32_t privilege = kUntouched;
  struct Disarm {
    ~Disarm() { DisarmFaults(); }
  } disarm;
  // FromThenOn lets the one arming fail both the get and the set below.
  ArmFault(FaultSite::LargeEnrollBuffer, 1, FaultRepeat::FromThenOn);
  LinkScript().Install();
  EXPECT_EQ(_GetEnrollData1(kMachine, kEnroll, 17, &privilege, buffer.data(), nullptr), 0);
  EXPECT_EQ(_SetEnrollData1(kMachine, kEnroll, 17, 0, buffer.data(), 0), 0);
  EXPECT_SCRIPT_DONE();  // nothing selected or sent
  EXPECT_EQ(context.lastError, 6u);
  EXPECT_EQ(privilege, kUntouched);
  EXPECT_TRUE(buffer.Untouched());
  // Once it can be had, it is taken on the next use.
  DisarmFaults();
  GetScript(kGetCases[8], 1, Pattern(kLarge, 17)).Install();
  EXPECT_EQ(_GetEnrollData1(kMachine, kEnroll, 17, &privilege, buffer.data(), nullptr), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(EnrollData, AnArrayThatCannotBeMadeFailsTheGetAfterTheExchange) {
  DeviceContext& context = Make(3);
  const GetCase c{2, 257, 1, Packed(2, kEnroll), kBlock};
  VARIANT v;
  VariantInit(&v);
  uint32_t privilege = kUntouched;
  int32_t result = -1;
  ForEachResourceFault(
      FaultSite::SafeArray,
      [&](uint32_t) {
        // Empties v so that each run has to make a new array. The array from the clean run would
        // fit the block and be kept, and the call that should fail would not be made.
        VariantClear(&v);
        GetScript(c, 1, Pattern(kBlock, 2)).Install();
        privilege = kUntouched;
        result = _GetEnrollData(kMachine, kEnroll, 0, 2, &privilege, &v, nullptr);
        // The whole exchange must have happened even in a failing run, because the array is made
        // after the bytes have arrived.
        EXPECT_SCRIPT_DONE();
      },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        // Here the failure sets lastError to 5, and the privilege the terminal sent is held back
        // from the caller.
        EXPECT_EQ(context.lastError, call == 0 ? 0u : 5u);
        EXPECT_EQ(privilege, call == 0 ? 1u : kUntouched);
      });
  VariantClear(&v);
}

}  // namespace
