// What a simulated terminal of a given family and version looks like from the host: the
// identification word it answers the probe with, and the layout, size and transfer of its
// general-log records.
#pragma once

#include <cstdint>
#include <optional>

// The general-log record layouts, by the byte offsets of their fields.
enum class RecordLayout {
  kA,        // 8: time, u16 user, mode byte, extra byte
  kA56,      // 8: time, u16 user, s byte, i (bits 0-3) and k (bits 4-7)
  kB,        // 9: time, user (bits 0-26) and x, mode byte
  kB4,       // 9: time, user (bits 0-26) and k, i (bits 0-3) and s (bits 4-7)
  kC,        // 13: layout B, then a u32 machine value
  kD,        // 13: u64 id (user, machine value), time, mode byte
  kE,        // 16: time, 80-bit big user id, mode byte in bits 21-28 of the last word
  kF,        // 12: time, u32 user, X and flag nibble, machine value, unused, mode byte
  kF7Small,  // 12: time, user (bits 0-27) and s, i, k and a 24-bit extra value
  kF7Large,  // 16: time, u32 user, machine value, 24-bit extra value, s, i, k
  kF8,       // 12: time, u32 user, mode word
  kF8V1,     // 16: time, u64 user, mode word
  kF8Ext,    // 16: time, u32 user, mode word, extension word (the extended log)
  kF9,       // 12: time, user (bits 0-19), mode (20-23), machine value (24-27), extra value
  kF12,      // 24: time, 128-bit big user id, mode word
};

struct LogProfile {
  RecordLayout layout;
  uint32_t recordSize;
  bool twoPart;  // the records come as two bulk blocks after an 8-byte split header
  bool echo;     // the host echoes the record count before the final reply
};

// The general log of a terminal of `family` and `version`.
LogProfile GeneralLogProfile(uint32_t family, uint32_t version);
// Family 8's extended general log.
LogProfile ExtendedLogProfile();

// The identification word a terminal of `family` and `version` answers the probe with; none
// for a version that does not fit the family's field. Families 0 and 1 answer a word that
// names no family (family 1 is chosen by the host's brand setting).
std::optional<uint32_t> IdentificationWord(uint32_t family, uint32_t version);

// The size in bytes of a record of `layout`.
uint32_t RecordSizeOf(RecordLayout layout);
