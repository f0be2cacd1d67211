#include "users/UserIdRecords.h"

#include "core/LittleEndian.h"

namespace {

// The three bytes after the byte not read, at the end of every layout.
void ReadTail(const uint8_t* tail, UserIdFields& f) {
  f.backupNumber = tail[0];
  f.privilege = tail[1];
  f.enableValue = EnableValue(tail[2]);
}

// The big-id layouts give 1 for the enrolment number and the machine output; the host reads
// the id as text after each fetch.
UserIdFields BigIdEntry(const uint8_t* entry, uint32_t idWords) {
  UserIdFields f;
  f.enrollNumber = 1;
  f.machine = 1;
  f.carriesBigUserId = true;
  for (uint32_t i = 0; i < idWords; ++i)
    f.bigUserId.words[i] = ReadU32(entry + 4 * i);
  ReadTail(entry + 4 * idWords + 1, f);
  return f;
}

}  // namespace

uint32_t EnableValue(uint8_t enableByte) {
  if ((enableByte & 0x10) != 0) return (enableByte & 0x0Fu) + 257;
  return enableByte + 1u;
}

UserIdFields GetAllUserID_F0(const uint8_t* entry, uint32_t machine) {
  UserIdFields f;
  f.enrollNumber = ReadU32(entry);
  f.machine = machine;
  ReadTail(entry + 5, f);
  return f;
}

UserIdFields GetAllUserID_F2V18(const uint8_t* entry, uint32_t) {
  UserIdFields f;
  const uint64_t id = ReadU64(entry);
  f.enrollNumber = static_cast<uint32_t>(id);
  f.machine = static_cast<uint32_t>(id >> 32);
  ReadTail(entry + 9, f);
  return f;
}

UserIdFields GetAllUserID_F2V1042(const uint8_t* entry, uint32_t) {
  return BigIdEntry(entry, 3);
}

UserIdFields GetAllUserID_F12(const uint8_t* entry, uint32_t) {
  return BigIdEntry(entry, 4);
}
