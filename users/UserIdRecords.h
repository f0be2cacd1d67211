// The entries of the user-id list in their four layouts (8, 12, 16 and 20 bytes), each decoded
// by a pure function from the entry's bytes (little-endian, unaligned) to the values that the
// fetch hands out. The 16- and 20-byte entries carry a big user id in place of the enrolment
// number.
#pragma once

#include <cstdint>

#include "core/UInt128.h"

struct UserIdFields {
  uint32_t enrollNumber = 0;
  uint32_t machine = 0;  // the machine output: the fetch's machine number, or what the entry says
  uint32_t backupNumber = 0;
  uint32_t privilege = 0;
  uint32_t enableValue = 0;
  bool carriesBigUserId = false;
  UInt128 bigUserId;
};

using UserIdDecoder = UserIdFields (*)(const uint8_t* entry, uint32_t machine);

// The enable value of an enable byte E: (E AND 0x0F) + 257 when bit 4 (0x10) is set, else
// E + 1.
uint32_t EnableValue(uint8_t enableByte);

// 8 bytes: u32 enrolment number, a byte not read, backup number, privilege, enable byte.
UserIdFields GetAllUserID_F0(const uint8_t* entry, uint32_t machine);
// 12 bytes: u64 user id (the enrolment number, and the id's high word as the machine output),
// a byte not read, backup number, privilege, enable byte.
UserIdFields GetAllUserID_F2V18(const uint8_t* entry, uint32_t machine);
// 16 bytes: a 96-bit big user id, a byte not read, backup number, privilege, enable byte.
UserIdFields GetAllUserID_F2V1042(const uint8_t* entry, uint32_t machine);
// 20 bytes: a 128-bit big user id, a byte not read, backup number, privilege, enable byte.
UserIdFields GetAllUserID_F12(const uint8_t* entry, uint32_t machine);
