// The packed user parameter: the second command parameter that names one piece of a user's
// data as (backup number << 28) OR enrolment number.
#pragma once

#include <cstdint>
#include <optional>

// Enrolment numbers below this fit under the backup number in the top four bits.
constexpr uint32_t kPackedEnrollLimit = uint32_t{1} << 28;

// The packed parameter; none for an enrolment number of 2^28 or more, which ORed in would change
// the backup number above it. Only the backup number's low four bits reach the top.
inline std::optional<uint32_t> PackUserParameter(uint32_t backupNumber, uint32_t enrollNumber) {
  if (enrollNumber >= kPackedEnrollLimit) return std::nullopt;
  return (backupNumber << 28) | enrollNumber;
}
