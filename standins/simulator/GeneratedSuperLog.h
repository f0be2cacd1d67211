// The super log of a simulated terminal: records generated from their index, as the general
// log's are (GeneratedLog.h), in the layout of the terminal's family and version, so that a test
// knows what each one decodes to without keeping a copy.
#pragma once

#include <cstdint>
#include <vector>

// What super-log record `index` (from 0) holds.
struct GeneratedSuperRecord {
  uint32_t time;           // as the general log's: from 2026-01-05 07:30:00, 1019 s apart
  uint32_t enrollNumber1;  // 1 to 60,000: the general log's user of the same index
  uint32_t enrollNumber2;  // 1 to 60,000
  uint32_t code;           // one of 0, 1, 2, 7, 8, 11, 12 and 15, in turn
  uint32_t backupNumber;   // index mod 10
  uint32_t machine1;       // the machine values of the layouts that carry them: 1 and 2
  uint32_t machine2;
  uint32_t bigUserId[4];  // the first user as a big user id: enrollNumber1, index, 0x5A5A, 0xA5
};

// The codes that the generated records carry: each reaches a different entry of every code
// table, and together they take both backup-number overrides.
constexpr uint32_t kGeneratedSuperCodes[8] = {0, 1, 2, 7, 8, 11, 12, 15};

GeneratedSuperRecord GenerateSuperRecord(uint32_t index);

// The super-log record layouts, by the byte offsets of their fields.
enum class SuperLayout {
  kS1,   // 12: time, u16 users, backup, code
  kS2,   // 12: time, u16 user, code, backup, u16 user
  kS3,   // 16: time, u16 user, code, u16 user at 8, backup at 10
  kS4,   // 12: time, 27-bit users with the backup number and the code above them
  kS5,   // 12: time, 20-bit users with a 12-bit code and a 12-bit backup number above them
  kS6,   // 16: time, u32 users, code, backup
  kS7,   // 24: time, u64 users (user, machine value), code, backup
  kS8,   // 16: time, u32 user, code, backup, u32 user at 12
  kS9,   // 20: time, u32 user, its machine byte, code, backup, u32 user, its machine byte
  kS10,  // 28: time, the first user's 128-bit id, u32 user, code, backup
  kS11,  // 20: two u64 ids (user, 27-bit machine value, backup or code), time at 16
  kS12,  // 26: time, the first user's 80-bit id packed with the code and the backup number
};

struct SuperLogProfile {
  SuperLayout layout;
  uint32_t recordSize;
  bool twoPart;  // the records come as two bulk blocks after an 8-byte split header
  bool echo;     // the host echoes the record count before the final reply
};

// The super log of a terminal of `family` and `version`.
SuperLogProfile SuperLogProfileOf(uint32_t family, uint32_t version);

uint32_t SuperRecordSizeOf(SuperLayout layout);

// Writes `record` in `layout` to `out` (SuperRecordSizeOf(layout) bytes).
void WriteSuperRecord(SuperLayout layout, const GeneratedSuperRecord& record, uint8_t* out);

// `count` generated records back to back in `layout`.
std::vector<uint8_t> GenerateSuperLog(SuperLayout layout, uint32_t count);
