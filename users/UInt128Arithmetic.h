// The arithmetic of 128-bit unsigned numbers, modulo 2^128: subtraction with its borrow,
// comparison, and division with remainder; and the two small-number steps that the text forms
// are built on (a digit group divided off, a digit multiplied in).
#pragma once

#include <cstdint>

#include "core/UInt128.h"

// a := a - b, word by word from word 0 with the borrow carried upward. Returns the final
// borrow: 1 when b was greater than a, else 0.
uint32_t SubtractUInt128(UInt128& a, const UInt128& b);

// 1 when a > b, -1 when a < b, 0 when they are equal (compared from word 3 down).
int CompareUInt128(const UInt128& a, const UInt128& b);

// Unsigned division with remainder. A divisor of 0 gives what the restoring long division gives
// for it, the quotient 2^128 - 1 and the dividend as remainder, rather than a fault.
void DivModUInt128(UInt128& quotient, UInt128& remainder, const UInt128& dividend,
                   const UInt128& divisor);

// value := value / divisor for a divisor of 1 to 2^32 - 1; returns the remainder.
uint32_t DivideBySmall(UInt128& value, uint32_t divisor);

// value := (value * factor + addend) modulo 2^128.
void MultiplyAddSmall(UInt128& value, uint32_t factor, uint32_t addend);

inline UInt128 UInt128FromU32(uint32_t value) {
  return UInt128{{value, 0, 0, 0}};
}

inline bool IsZero(const UInt128& value) {
  return (value.words[0] | value.words[1] | value.words[2] | value.words[3]) == 0;
}
