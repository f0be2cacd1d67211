// The super-log record decoders, one per layout and family: pure functions from a record's bytes
// (little-endian, unaligned) to its two users with their machine values, the code translated by
// the decoder's table, the backup number after the decoder's overrides, the DeviceTime and, for
// the layouts whose first user is a big user id, that id. The fetch frame does the rest.
#pragma once

#include <cstdint>
#include <span>

#include "core/DeviceTime.h"
#include "core/UInt128.h"

struct SLogFields {
  uint32_t enrollNumber1 = 0;
  uint32_t enrollMachine1 = 0;
  uint32_t enrollNumber2 = 0;
  uint32_t enrollMachine2 = 0;
  uint32_t logCode = 0;
  uint32_t backupNumber = 0;
  DeviceTime time = 0;
  bool carriesBigUserId = false;
  UInt128 bigUserId;
};

// What a decoder needs besides the record.
struct SLogDecodeInput {
  uint32_t machine;                   // the fetch's machine number
  uint32_t version;                   // the context's version (the layout of families 7 and 8)
  std::span<const uint32_t> codeMap;  // the context's slogCodeMap
};

using SLogDecoder = SLogFields (*)(const uint8_t* record, const SLogDecodeInput& input);

// 12 bytes (S1): time, two u16 users, backup byte, code byte; slogCodeMap16.
SLogFields GetSuperLogData_F0(const uint8_t* record, const SLogDecodeInput& input);
// 12 bytes (S2): time, u16 user, code, backup, u16 user; the context's map.
SLogFields GetSuperLogData_F6(const uint8_t* record, const SLogDecodeInput& input);
// 16 bytes (S3): time, u16 user, code, u16 user, backup; the context's map.
SLogFields GetSuperLogData_F5(const uint8_t* record, const SLogDecodeInput& input);
// 12 bytes (S4): time, 27-bit user with the backup number above it, 27-bit user with the code
// above it; the tables differ by family and version.
SLogFields GetSuperLogData_F2(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F3(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F10(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F3V512(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F11(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F4(const uint8_t* record, const SLogDecodeInput& input);
// 12 bytes (S5): time, 20-bit user with a 12-bit code, 20-bit user with a 12-bit backup number.
SLogFields GetSuperLogData_F9(const uint8_t* record, const SLogDecodeInput& input);
// Family 8: 16 bytes (S6), or 24 bytes with 64-bit users at version 1 (S7).
SLogFields GetSuperLogData_F8(const uint8_t* record, const SLogDecodeInput& input);
// Family 7: 16 bytes below version 16 (S8), 20 bytes with machine values from it (S9).
SLogFields GetSuperLogData_F7(const uint8_t* record, const SLogDecodeInput& input);
// 28 bytes (S10): time, the first user's 128-bit big user id, u32 user, code, backup.
SLogFields GetSuperLogData_F12(const uint8_t* record, const SLogDecodeInput& input);
// 20 bytes (S11): two 64-bit ids (user, 27-bit machine value, 5 bits of backup number or code),
// then the time.
SLogFields GetSuperLogData_F2V18(const uint8_t* record, const SLogDecodeInput& input);
SLogFields GetSuperLogData_F3V786(const uint8_t* record, const SLogDecodeInput& input);
// 26 bytes (S12): time, 80-bit big user id packed with the code and the backup number.
SLogFields GetSuperLogData_F2V1042(const uint8_t* record, const SLogDecodeInput& input);
