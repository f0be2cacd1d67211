/*
 * Turns the bytes of one super-log record into an SLogFields, reading each value at the fixed
 * offset of its layout. Helpers cover what layouts share: the time and default machine values, the
 * packed users, the code tables and the backup overrides. Where overrides apply, they work on the
 * recorded code, so a decoder keeps that code apart from the translated logCode. The decoders take
 * a bare pointer, so the caller must supply a whole record of the right layout.
 */
#include "logs/SuperLogRecords.h"

#include "core/LittleEndian.h"

namespace {

using CodeTable = std::span<const uint32_t>;

// The three tables agree wherever they overlap and differ in where they end. Recorded code 18
// becomes 16 with the 20- and 22-entry tables, but stays 18 with this one.
constexpr uint32_t slogCodeMap16[16] = {0, 3, 3, 3, 4, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr uint32_t slogCodeMap20[20] = {0, 3, 3,  3,  4,  4,  4,  5,  6,  7,
                                        8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr uint32_t slogCodeMap22[22] = {0, 3,  3,  3,  4,  4,  4,  5,  6,  7,  8,
                                        9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// A code past the end of the context's map has no reported value, as its own 255 entries.
constexpr uint32_t kNoCode = 255;

// A code past the end of a constant table is handed out as recorded.
uint32_t ConstantCode(CodeTable table, uint32_t code) {
  return code < table.size() ? table[code] : code;
}

// With an empty map every code comes out as 255.
uint32_t ContextCode(const SLogDecodeInput& input, uint32_t code) {
  return code < input.codeMap.size() ? input.codeMap[code] : kNoCode;
}

// The backup numbers that some codes stand for, whatever the record holds; tested on the code
// as recorded, before any table. A: codes 7 and 11 give 10, codes 8 and 12 give 13.
uint32_t OverrideA(uint32_t code, uint32_t backup) {
  if (code == 7 || code == 11) backup = 10;
  if (code == 8 || code == 12) backup = 13;
  return backup;
}

// B: as A, and codes 32 and 33 give 14.
uint32_t OverrideB(uint32_t code, uint32_t backup) {
  // Codes 32 and 33 need a whole code byte. The layouts with a 5-bit code stop at 31 and could not
  // reach this case.
  backup = OverrideA(code, backup);
  if (code == 32 || code == 33) backup = 14;
  return backup;
}

// The first and second user of a decoder that has no machine values: the machine number.
SLogFields WithMachine(const SLogDecodeInput& input, const uint8_t* record) {
  SLogFields f;
  // The time is taken from the first four bytes, so this helper suits just the layouts that begin
  // with it. Decoders whose records carry machine values must call it first and overwrite the
  // defaults afterwards.
  f.time = ReadU32(record);
  f.enrollMachine1 = input.machine;
  f.enrollMachine2 = input.machine;
  return f;
}

// Layout S4: 27-bit users, the backup number above the first, the code above the second.
struct PackedUsers {
  SLogFields fields;
  uint32_t code;
};
// Each word holds 27 bits of user and 5 bits above them. A second word of 0x28000007 gives user 7
// and code 5. The code is returned beside the fields because callers translate it differently and
// F4 also needs it for the overrides.
PackedUsers S4(const uint8_t* record, const SLogDecodeInput& input) {
  const uint32_t first = ReadU32(record + 4);
  const uint32_t second = ReadU32(record + 8);
  PackedUsers r{WithMachine(input, record), second >> 27};
  r.fields.enrollNumber1 = first & 0x07FFFFFF;
  r.fields.backupNumber = first >> 27;
  r.fields.enrollNumber2 = second & 0x07FFFFFF;
  return r;
}

SLogFields S4WithTable(const uint8_t* record, const SLogDecodeInput& input, CodeTable table) {
  auto [f, code] = S4(record, input);
  f.logCode = ConstantCode(table, code);
  return f;
}

// Layout S11: two 64-bit ids, then the time.
SLogFields S11(const uint8_t* record, CodeTable table) {
  const uint64_t first = ReadU64(record);
  const uint64_t second = ReadU64(record + 8);
  SLogFields f;
  f.time = ReadU32(record + 16);
  f.enrollNumber1 = static_cast<uint32_t>(first);
  // Bits 32 to 58 are the machine value and the top five bits the backup number, so the mask must
  // remove those five here.
  f.enrollMachine1 = static_cast<uint32_t>(first >> 32) & 0x07FFFFFF;
  f.backupNumber = static_cast<uint32_t>(first >> 59);
  f.enrollNumber2 = static_cast<uint32_t>(second);
  f.enrollMachine2 = static_cast<uint32_t>(second >> 32) & 0x07FFFFFF;
  f.logCode = ConstantCode(table, static_cast<uint32_t>(second >> 59));
  return f;
}

}  // namespace

SLogFields GetSuperLogData_F0(const uint8_t* record, const SLogDecodeInput& input) {
  SLogFields f = WithMachine(input, record);
  f.enrollNumber1 = ReadU16(record + 4);
  f.enrollNumber2 = ReadU16(record + 6);
  f.backupNumber = record[8];
  // The code is a full byte, so values from 16 to 255 pass the table and are reported as recorded.
  // No override touches the backup number.
  f.logCode = ConstantCode(slogCodeMap16, record[9]);
  return f;
}

SLogFields GetSuperLogData_F6(const uint8_t* record, const SLogDecodeInput& input) {
  const uint32_t code = record[6];
  SLogFields f = WithMachine(input, record);
  f.enrollNumber1 = ReadU16(record + 4);
  f.enrollNumber2 = ReadU16(record + 8);
  f.logCode = ContextCode(input, code);
  // The override gets the recorded code, not f.logCode: recorded 7 gives backup number 10 whatever
  // the context's map makes of it.
  f.backupNumber = OverrideA(code, record[7]);
  return f;
}

SLogFields GetSuperLogData_F5(const uint8_t* record, const SLogDecodeInput& input) {
  const uint32_t code = record[6];
  SLogFields f = WithMachine(input, record);
  f.enrollNumber1 = ReadU16(record + 4);
  f.enrollNumber2 = ReadU16(record + 8);
  f.logCode = ContextCode(input, code);
  // Unlike in F6, the backup number follows the second user instead of sitting beside the code.
  f.backupNumber = OverrideA(code, record[10]);
  return f;
}

SLogFields GetSuperLogData_F2(const uint8_t* record, const SLogDecodeInput& input) {
  return S4WithTable(record, input, slogCodeMap16);
}

SLogFields GetSuperLogData_F3(const uint8_t* record, const SLogDecodeInput& input) {
  return S4WithTable(record, input, slogCodeMap20);
}

SLogFields GetSuperLogData_F10(const uint8_t* record, const SLogDecodeInput& input) {
  return S4WithTable(record, input, slogCodeMap20);
}

// Differs from F3 in the table alone: recorded codes 20 and 21 become 18 and 19 here, while F3
// reports them unchanged.
SLogFields GetSuperLogData_F3V512(const uint8_t* record, const SLogDecodeInput& input) {
  return S4WithTable(record, input, slogCodeMap22);
}

SLogFields GetSuperLogData_F11(const uint8_t* record, const SLogDecodeInput& input) {
  return S4WithTable(record, input, slogCodeMap22);
}

// Shares the packed layout of F2 and F3, but translates through the context's map, so a code past
// its end gives 255, and applies the overrides.
SLogFields GetSuperLogData_F4(const uint8_t* record, const SLogDecodeInput& input) {
  auto [f, code] = S4(record, input);
  f.logCode = ContextCode(input, code);
  f.backupNumber = OverrideA(code, f.backupNumber);
  return f;
}

SLogFields GetSuperLogData_F9(const uint8_t* record, const SLogDecodeInput& input) {
  const uint32_t first = ReadU32(record + 4);
  const uint32_t second = ReadU32(record + 8);
  SLogFields f = WithMachine(input, record);
  f.enrollNumber1 = first & 0xFFFFF;
  // Here the code sits above the first user and the backup number above the second, the reverse of
  // S4. The 12-bit code goes through no table: a first word of 0x00300005 gives user 5 and code 3.
  f.logCode = first >> 20;
  f.enrollNumber2 = second & 0xFFFFF;
  f.backupNumber = second >> 20;
  return f;
}

SLogFields GetSuperLogData_F8(const uint8_t* record, const SLogDecodeInput& input) {
  SLogFields f = WithMachine(input, record);
  uint32_t code = 0;
  uint32_t backup = 0;
  // Version 1 alone selects the long layout; any other version, higher ones included, reads the
  // short one. The record size given to the fetch must follow the same test.
  if (input.version == 1) {
    const uint64_t first = ReadU64(record + 4);
    const uint64_t second = ReadU64(record + 12);
    f.enrollNumber1 = static_cast<uint32_t>(first);
    // The upper half of each 64-bit value replaces the machine number that WithMachine filled in.
    f.enrollMachine1 = static_cast<uint32_t>(first >> 32);
    f.enrollNumber2 = static_cast<uint32_t>(second);
    f.enrollMachine2 = static_cast<uint32_t>(second >> 32);
    code = record[20];
    backup = record[21];
  } else {
    f.enrollNumber1 = ReadU32(record + 4);
    f.enrollNumber2 = ReadU32(record + 8);
    code = record[12];
    backup = record[13];
  }
  f.logCode = ContextCode(input, code);
  f.backupNumber = OverrideB(code, backup);
  return f;
}

SLogFields GetSuperLogData_F7(const uint8_t* record, const SLogDecodeInput& input) {
  SLogFields f = WithMachine(input, record);
  uint32_t code = 0;
  uint32_t backup = 0;
  f.enrollNumber1 = ReadU32(record + 4);
  f.enrollNumber2 = ReadU32(record + 12);
  // From version 16 byte 8 holds the first machine value, which moves the code and backup number
  // up by one byte. The users stay at 4 and 12 in both layouts.
  if (input.version < 16) {
    code = record[8];
    backup = record[9];
  } else {
    f.enrollMachine1 = record[8];
    f.enrollMachine2 = record[16];
    code = record[9];
    backup = record[10];
  }
  f.logCode = ContextCode(input, code);
  f.backupNumber = OverrideA(code, backup);
  return f;
}

SLogFields GetSuperLogData_F12(const uint8_t* record, const SLogDecodeInput& input) {
  const uint32_t code = record[24];
  SLogFields f = WithMachine(input, record);
  f.enrollNumber1 = 1;  // the first user is the big user id
  f.enrollNumber2 = ReadU32(record + 20);
  f.logCode = ContextCode(input, code);
  f.backupNumber = OverrideB(code, record[25]);
  // This flag makes the store step copy the id into the context's lastBigUserId; without it the id
  // would be dropped.
  f.carriesBigUserId = true;
  // The four words cover bytes 4 to 19, directly before the second user at 20.
  for (int w = 0; w < 4; ++w)
    f.bigUserId.words[w] = ReadU32(record + 4 + 4 * w);
  return f;
}

// The input goes unused because S11 records carry their own machine values and the table is fixed.
SLogFields GetSuperLogData_F2V18(const uint8_t* record, const SLogDecodeInput&) {
  return S11(record, slogCodeMap16);
}

SLogFields GetSuperLogData_F3V786(const uint8_t* record, const SLogDecodeInput&) {
  return S11(record, slogCodeMap20);
}

SLogFields GetSuperLogData_F2V1042(const uint8_t* record, const SLogDecodeInput& input) {
  // One word holds the last 16 bits of the id, then five bits of code, then five of backup number.
  // For 0x00A31234 the id part is 0x1234, the code 3 and the backup number 5.
  const uint32_t packed = ReadU32(record + 12);
  SLogFields f = WithMachine(input, record);
  f.logCode = ConstantCode(slogCodeMap22, (packed >> 16) & 31);
  f.backupNumber = (packed >> 21) & 31;
  f.carriesBigUserId = true;
  f.bigUserId.words[0] = ReadU32(record + 4);
  f.bigUserId.words[1] = ReadU32(record + 8);
  f.bigUserId.words[2] = packed & 0xFFFF;
  return f;
}
