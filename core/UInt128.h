// A 128-bit unsigned number held as four 32-bit words, least significant first.
#pragma once

#include <cstdint>

struct UInt128 {
  uint32_t words[4] = {0, 0, 0, 0};

  friend bool operator==(const UInt128&, const UInt128&) = default;
};
