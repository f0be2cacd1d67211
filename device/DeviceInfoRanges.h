// The values that the information settings 1 to 27 may take; a write of another value is refused
// before anything is sent. Settings outside 1 to 27 are the terminal's business and go out
// unchecked.
#pragma once

#include <cstdint>

// True when `value` may be written to the information setting `index`: always for an index
// outside 1 to 27, else when it lies in the setting's range (signed comparisons).
bool DeviceInfoValueAllowed(int32_t index, int32_t value);
