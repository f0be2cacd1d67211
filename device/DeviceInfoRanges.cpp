/*
 * Decides whether a value may be written to an information setting by looking up a rule in a
 * constant table. A rule's place is its only link to its setting: entry 0 belongs to setting 1, so
 * inserting a row shifts the rules after it. The number of checked settings follows from the
 * table's size.
 */
#include "device/DeviceInfoRanges.h"

#include <cstddef>
#include <iterator>
#include <limits>

namespace {

struct InfoValueRule {
  int32_t least = std::numeric_limits<int32_t>::min();
  int32_t most = std::numeric_limits<int32_t>::max();
  bool lowByte255Refused = false;  // the value's low byte may not be 255; its other bits are free

  constexpr bool Allows(int32_t value) const {
    // This rule replaces the range test: 0x1FF and -1 are refused, while 0x1FE and -2 pass.
    if (lowByte255Refused) return (static_cast<uint32_t>(value) & 0xFF) != 0xFF;
    return value >= least && value <= most;
  }
};

constexpr InfoValueRule Between(int32_t least, int32_t most) {
  return {least, most};
}
constexpr InfoValueRule FromZeroUp() {
  // Sets `least` alone; `most` keeps its default, the largest int32_t.
  return {0};
}
constexpr InfoValueRule AnyValue() {
  return {};
}
constexpr InfoValueRule LowByteNot255() {
  return {.lowByte255Refused = true};
}

// clang-format off
constexpr InfoValueRule kRules[] = {
  Between(1, 10),    // 1
  Between(1, 65535), // 2
  Between(0, 300),   // 3
  Between(0, 9999),  // 4
  Between(0, 16),    // 5
  Between(0, 1500),  // 6
  Between(0, 255),   // 7
  Between(0, 255),   // 8
  Between(3, 7),     // 9
  Between(0, 2),     // 10
  Between(0, 1),     // 11
  Between(0, 1),     // 12
  FromZeroUp(),      // 13
  Between(0, 2),     // 14
  Between(0, 2),     // 15
  Between(0, 255),   // 16
  Between(0, 2),     // 17
  Between(0, 9999),  // 18
  Between(0, 3),     // 19
  AnyValue(),        // 20
  Between(0, 1),     // 21
  Between(0, 5),     // 22
  LowByteNot255(),   // 23
  Between(0, 2),     // 24
  Between(0, 1),     // 25
  Between(0, 2),     // 26
  Between(0, 1),     // 27
};
// clang-format on

constexpr int32_t kCheckedSettings = static_cast<int32_t>(std::size(kRules));

}  // namespace

bool DeviceInfoValueAllowed(int32_t index, int32_t value) {
  // Must come before the subscript: index 0 would read entry -1, while index 27 reads entry 26,
  // the last.
  if (index < 1 || index > kCheckedSettings) return true;
  return kRules[index - 1].Allows(value);
}
