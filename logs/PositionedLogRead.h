// The positioned log reads: the records at a position that the host gives as two values, which
// the terminal interprets. Each fills the general-log or the super-log list as the other reads do,
// always with the two-part transfer, and differs from them in its opening exchange: the read
// command (parameters 0, 0) followed by the 8-byte position block, and a refusal whose reply
// value is 1 (an invalid position) stores lastError 4.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

// The general log (command 496) with the route's record size; the final reply sets
// glogExtendedFormat.
int32_t ReadGeneralLogAtPosition(DeviceContext& context, uint32_t machine, uint32_t position1,
                                 uint32_t position2);
// The super log (command 497).
int32_t ReadSuperLogAtPosition(DeviceContext& context, uint32_t machine, uint32_t position1,
                               uint32_t position2);
// Family 8's extended general log (command 500, 16-byte records; the caller checks the family).
int32_t ReadExtendedGeneralLogAtPosition(DeviceContext& context, uint32_t machine,
                                         uint32_t position1, uint32_t position2);
