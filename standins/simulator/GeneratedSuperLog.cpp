/*
 * Computes super-log records from their index and packs them into one of twelve layouts.
 * SuperLogProfileOf turns a family and version into a layout, its record size and the two transfer
 * flags; GenerateSuperLog takes a layout and runs GenerateSuperRecord and WriteSuperRecord for
 * each index. Time and first user come from GenerateRecord, so records of the same index in both
 * logs agree on them. The profile, the buffer and the clearing of a record all take their size
 * from kLayoutSizes.
 */
#include "standins/simulator/GeneratedSuperLog.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "standins/simulator/GeneratedLog.h"

namespace {

struct LayoutRow {
  SuperLayout layout;
  uint32_t size;
};

// A layout needs a row here, since SuperRecordSizeOf answers 0 without one, and its size must
// cover the last byte that WriteSuperRecord writes for it.
constexpr LayoutRow kLayoutSizes[] = {
    {SuperLayout::kS1, 12},  {SuperLayout::kS2, 12},  {SuperLayout::kS3, 16},
    {SuperLayout::kS4, 12},  {SuperLayout::kS5, 12},  {SuperLayout::kS6, 16},
    {SuperLayout::kS7, 24},  {SuperLayout::kS8, 16},  {SuperLayout::kS9, 20},
    {SuperLayout::kS10, 28}, {SuperLayout::kS11, 20}, {SuperLayout::kS12, 26},
};

// Family 1 is the one caller that turns the echo off; an unlisted family gets the same kS1 layout
// with the echo on.
SuperLogProfile OnePart(SuperLayout layout, bool echo = true) {
  return {layout, SuperRecordSizeOf(layout), false, echo};
}

SuperLogProfile TwoPart(SuperLayout layout) {
  return {layout, SuperRecordSizeOf(layout), true, true};
}

// Packs the user in bits 0 to 31, the machine value in bits 32 to 58 and `top` in bits 59 to 63.
// User 7920 with machine 1 and top 1 gives 0x0800000100001EF0.
uint64_t Id(uint32_t number, uint32_t machine, uint32_t top) {
  return number | (static_cast<uint64_t>(machine & 0x07FFFFFF) << 32) |
         (static_cast<uint64_t>(top & 31) << 59);
}

}  // namespace

GeneratedSuperRecord GenerateSuperRecord(uint32_t index) {
  GeneratedSuperRecord r{};
  const GeneratedRecord general = GenerateRecord(index);
  r.time = general.time;
  r.enrollNumber1 = general.enrollNumber;
  // The 64-bit product matters from index 41011, where 32 bits would wrap. Record 0 gets user 18,
  // and record 1 gets 44747.
  r.enrollNumber2 = 1 + static_cast<uint32_t>((static_cast<uint64_t>(index) * 104729 + 17) % 60000);
  // Codes repeat every 8 records and backup numbers every 10, so the pairs start again after 40.
  // Record 12 has code 8 and backup number 2.
  r.code = kGeneratedSuperCodes[index % 8];
  r.backupNumber = index % 10;
  r.machine1 = 1;
  r.machine2 = 2;
  r.bigUserId[0] = r.enrollNumber1;
  r.bigUserId[1] = index;
  r.bigUserId[2] = 0x5A5A;
  r.bigUserId[3] = 0xA5;
  return r;
}

uint32_t SuperRecordSizeOf(SuperLayout layout) {
  for (const LayoutRow& row : kLayoutSizes) {
    if (row.layout == layout) return row.size;
  }
  return 0;
}

SuperLogProfile SuperLogProfileOf(uint32_t family, uint32_t version) {
  switch (family) {
    case 1:
      return OnePart(SuperLayout::kS1, false);
    case 2:
      if (version == 18) return OnePart(SuperLayout::kS11);
      if (version == 1042) return OnePart(SuperLayout::kS12);
      return OnePart(SuperLayout::kS4);
    case 3:
    case 13:
      if (version == 786) return OnePart(SuperLayout::kS11);
      if (version == 1042) return OnePart(SuperLayout::kS12);
      return OnePart(SuperLayout::kS4);
    case 4:
    case 10:
    case 11:
      return OnePart(SuperLayout::kS4);
    case 5:
      return OnePart(SuperLayout::kS3);
    case 6:
      return OnePart(SuperLayout::kS2);
    case 7:
      // Versions from 16 on use the longer record, which has a machine byte after each user.
      return TwoPart(version < 16 ? SuperLayout::kS8 : SuperLayout::kS9);
    case 8:
      return TwoPart(version == 1 ? SuperLayout::kS7 : SuperLayout::kS6);
    case 9:
      return OnePart(SuperLayout::kS5);
    case 12:
      return TwoPart(SuperLayout::kS10);
    default:
      return OnePart(SuperLayout::kS1);
  }
}

void WriteSuperRecord(SuperLayout layout, const GeneratedSuperRecord& r, uint8_t* out) {
  std::memset(out, 0, SuperRecordSizeOf(layout));
  const auto code = static_cast<uint8_t>(r.code);
  const auto backup = static_cast<uint8_t>(r.backupNumber);
  // kS11 begins with an id instead of the time, and its case writes the time at offset 16.
  if (layout != SuperLayout::kS11) WriteU32(out, r.time);
  switch (layout) {
    case SuperLayout::kS1:
      WriteU16(out + 4, static_cast<uint16_t>(r.enrollNumber1));
      WriteU16(out + 6, static_cast<uint16_t>(r.enrollNumber2));
      out[8] = backup;
      out[9] = code;
      break;
    case SuperLayout::kS2:
      WriteU16(out + 4, static_cast<uint16_t>(r.enrollNumber1));
      out[6] = code;
      out[7] = backup;
      WriteU16(out + 8, static_cast<uint16_t>(r.enrollNumber2));
      break;
    case SuperLayout::kS3:
      WriteU16(out + 4, static_cast<uint16_t>(r.enrollNumber1));
      out[6] = code;
      WriteU16(out + 8, static_cast<uint16_t>(r.enrollNumber2));
      out[10] = backup;
      break;
    case SuperLayout::kS4:
      // Five bits remain above each 27-bit user, enough for backup numbers up to 9 and codes up to
      // 15. Record 12, with users 35029 and 56766, packs to 0x100088D5 and 0x4000DDBE.
      WriteU32(out + 4, (r.enrollNumber1 & 0x07FFFFFF) | (r.backupNumber << 27));
      WriteU32(out + 8, (r.enrollNumber2 & 0x07FFFFFF) | (r.code << 27));
      break;
    case SuperLayout::kS5:
      // The code sits above the first user and the backup number above the second, the reverse of
      // kS4.
      WriteU32(out + 4, (r.enrollNumber1 & 0xFFFFF) | (r.code << 20));
      WriteU32(out + 8, (r.enrollNumber2 & 0xFFFFF) | (r.backupNumber << 20));
      break;
    case SuperLayout::kS6:
      WriteU32(out + 4, r.enrollNumber1);
      WriteU32(out + 8, r.enrollNumber2);
      out[12] = code;
      out[13] = backup;
      break;
    case SuperLayout::kS7:
      WriteU64(out + 4, r.enrollNumber1 | (static_cast<uint64_t>(r.machine1) << 32));
      WriteU64(out + 12, r.enrollNumber2 | (static_cast<uint64_t>(r.machine2) << 32));
      out[20] = code;
      out[21] = backup;
      break;
    case SuperLayout::kS8:
      WriteU32(out + 4, r.enrollNumber1);
      out[8] = code;
      out[9] = backup;
      WriteU32(out + 12, r.enrollNumber2);
      break;
    case SuperLayout::kS9:
      WriteU32(out + 4, r.enrollNumber1);
      out[8] = static_cast<uint8_t>(r.machine1);
      out[9] = code;
      out[10] = backup;
      WriteU32(out + 12, r.enrollNumber2);
      out[16] = static_cast<uint8_t>(r.machine2);
      break;
    case SuperLayout::kS10:
      for (int w = 0; w < 4; ++w)
        WriteU32(out + 4 + 4 * w, r.bigUserId[w]);
      WriteU32(out + 20, r.enrollNumber2);
      out[24] = code;
      out[25] = backup;
      break;
    case SuperLayout::kS11:
      WriteU64(out, Id(r.enrollNumber1, r.machine1, r.backupNumber));
      WriteU64(out + 8, Id(r.enrollNumber2, r.machine2, r.code));
      WriteU32(out + 16, r.time);
      break;
    case SuperLayout::kS12:
      WriteU32(out + 4, r.bigUserId[0]);
      WriteU32(out + 8, r.bigUserId[1]);
      // Only the low 80 bits of the id are stored, so the upper half of bigUserId[2] and all of
      // bigUserId[3] are dropped, and the second user is not written. Record 12 gives 0x00485A5A
      // here; bytes 16 to 25 stay 0.
      WriteU32(out + 12,
               (r.bigUserId[2] & 0xFFFF) | ((r.code & 31) << 16) | ((r.backupNumber & 31) << 21));
      break;
  }
}

std::vector<uint8_t> GenerateSuperLog(SuperLayout layout, uint32_t count) {
  const uint32_t size = SuperRecordSizeOf(layout);
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * size);
  for (uint32_t i = 0; i < count; ++i) {
    WriteSuperRecord(layout, GenerateSuperRecord(i), bytes.data() + static_cast<size_t>(i) * size);
  }
  return bytes;
}
