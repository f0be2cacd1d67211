/*
 * Converts the bell schedule between the terminal's entry block and the host's planes. Family and
 * version pick a row of the table, and its variant and entry count, with the brand, become a
 * BellLayout. Both conversions take their sizes and checks from that layout, so the caller's
 * buffers must fit it. Row order matters: the first match wins, so the version 262 row for
 * families 3 and 13 stands above their any-version row, and the catch-all stands last.
 */
#include "device/BellSchedule.h"

#include <cstdlib>
#include <limits>

namespace {

// clang-format off
constexpr BellRoute kRoutes[] = {
  // family             version           reader            writer            variant           E
  {Families(1),         kAnyVersion,      "GetBellTime_F1", "SetBellTime_F1", BellVariant::F1,  8},
  {Families(4, 5, 6),   kAnyVersion,      "GetBellTime_F4", "SetBellTime_F4", BellVariant::F4,  10},
  {Families(8, 10, 11, 12), kAnyVersion,  "GetBellTime_F3", "SetBellTime_F3", BellVariant::F3,  24},
  {Families(3, 13),     VersionFrom(262), "GetBellTime_F3", "SetBellTime_F3", BellVariant::F3,  24},
  {Families(3, 13),     kAnyVersion,      "GetBellTime_F3", "SetBellTime_F3", BellVariant::F3,  12},
  {kAnyFamily,          kAnyVersion,      "GetBellTime_F0", "SetBellTime_F0", BellVariant::F0,  12},
};
// clang-format on

constexpr uint32_t kNoReadCut = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kTamsovaBrand = 1;

// The least spacing of two active bells, in seconds per bell-value unit, as a fraction.
constexpr int32_t kSpacingNumerator = 800;
constexpr int32_t kSpacingDenominator = 1000;

uint32_t SecondsOfDay(const uint8_t* entry) {
  return (uint32_t{entry[1]} * 60 + entry[2]) * 60;
}

}  // namespace

const BellRoute& FindBellRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kRoutes, family, version);
}

BellLayout BellLayoutOf(const BellRoute& route, uint32_t brand) {
  const uint32_t e = route.entries;
  switch (route.variant) {
    case BellVariant::F1:
      return {e, e, 4, false, 0, false, false, kNoReadCut};
    case BellVariant::F4:
      // The block still has 10 entries, but the host planes hold 8, so a table is 8 * 3 = 24 bytes
      // instead of 12 * 3 = 36.
      if (brand == kTamsovaBrand) return {e, 8, 3, true, 8, false, false, 8};
      return {e, 12, 3, true, 12, true, false, kNoReadCut};
    case BellVariant::F3:
      return {e, e, 3, true, 255, true, true, kNoReadCut};
    case BellVariant::F0:
      break;
  }
  return {e, e, 3, true, 12, true, false, kNoReadCut};
}

void SpreadBellBlock(const BellLayout& layout, const uint8_t* block, uint8_t* table,
                     int32_t& bellValue) {
  // Compared unsigned, so a negative value counts as huge: under a cut of 8, both 9 and -1 become
  // 8. With kNoReadCut nothing changes.
  if (static_cast<uint32_t>(bellValue) > layout.mostReadValue) {
    bellValue = static_cast<int32_t>(layout.mostReadValue);
  }
  // A plane longer than the block's entries is filled with 0; entries past the plane are unused.
  for (uint32_t i = 0; i < layout.plane; ++i) {
    for (uint32_t j = 0; j < layout.planes; ++j) {
      // With a plane of 12, the minute (j = 2) of entry 3 moves from block byte 14 to table byte
      // 27.
      table[j * layout.plane + i] = i < layout.entries ? block[i * kBellEntryBytes + j] : 0;
    }
  }
}

bool BuildBellBlock(const BellLayout& layout, int32_t bellValue, const uint8_t* table,
                    uint8_t* block) {
  if (layout.bellValueChecked && (bellValue < 0 || bellValue > layout.mostBellValue)) {
    return false;
  }
  // Entries past the plane go out as four zero bytes; bytes of a plane past the entries are not
  // sent.
  for (uint32_t i = 0; i < layout.entries; ++i) {
    uint8_t* entry = block + i * kBellEntryBytes;
    for (uint32_t j = 0; j < kBellEntryBytes; ++j) {
      entry[j] = i < layout.plane && j < layout.planes ? table[j * layout.plane + i] : 0;
    }
    // Entries with state 0 are checked too. A refusal leaves the block partly filled, so it must
    // not be sent.
    if (layout.timesChecked && (entry[1] > 23 || entry[2] > 59)) return false;
  }
  if (!layout.spacingChecked) return true;
  // A bell value of 255 gives 204 seconds: bells 3 minutes apart (180) are refused, 4 minutes
  // (240) pass. With 0, only equal times are refused.
  const int64_t least = int64_t{bellValue} * kSpacingNumerator / kSpacingDenominator;
  for (uint32_t i = 0; i < layout.entries; ++i) {
    const uint8_t* a = block + i * kBellEntryBytes;
    if (a[0] == 0) continue;
    for (uint32_t k = i + 1; k < layout.entries; ++k) {
      const uint8_t* b = block + k * kBellEntryBytes;
      if (b[0] == 0) continue;
      const int64_t apart = std::llabs(int64_t{SecondsOfDay(a)} - int64_t{SecondsOfDay(b)});
      if (apart <= least) return false;
    }
  }
  return true;
}
