// A machine number's last error as a host asks for it. The output starts at 99, a code the
// library never gives, so that an answer that writes nothing shows as one.
#pragma once

#include <cstdint>

#include "ORVEXDLL.h"

inline uint32_t LastError(uint32_t machine) {
  uint32_t code = 99;
  _GetLastError(machine, &code);
  return code;
}
