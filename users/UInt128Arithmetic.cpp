/*
 * Works on four 32-bit words, word 0 least significant, widening to 64 bits wherever a carry,
 * borrow or remainder must pass between words. Division takes a word-by-word path when the divisor
 * fits in one word, and otherwise goes bit by bit over two 64-bit halves.
 */
#include "users/UInt128Arithmetic.h"

namespace {

// The number as two 64-bit halves, for the bit-by-bit division.
struct Halves {
  uint64_t low;
  uint64_t high;
};

Halves ToHalves(const UInt128& v) {
  return {uint64_t{v.words[0]} | (uint64_t{v.words[1]} << 32),
          uint64_t{v.words[2]} | (uint64_t{v.words[3]} << 32)};
}

UInt128 FromHalves(const Halves& h) {
  return UInt128{{static_cast<uint32_t>(h.low), static_cast<uint32_t>(h.low >> 32),
                  static_cast<uint32_t>(h.high), static_cast<uint32_t>(h.high >> 32)}};
}

bool AtLeast(const Halves& a, const Halves& b) {
  return a.high != b.high ? a.high > b.high : a.low >= b.low;
}

}  // namespace

uint32_t SubtractUInt128(UInt128& a, const UInt128& b) {
  uint32_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t difference = uint64_t{a.words[i]} - b.words[i] - borrow;
    a.words[i] = static_cast<uint32_t>(difference);
    // The subtraction wraps when it goes below zero, which sets bit 63: 0 - 1 stores 0xFFFFFFFF
    // and borrows 1 from the next word.
    borrow = static_cast<uint32_t>(difference >> 63);
  }
  return borrow;
}

int CompareUInt128(const UInt128& a, const UInt128& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.words[i] != b.words[i]) return a.words[i] > b.words[i] ? 1 : -1;
  }
  return 0;
}

uint32_t DivideBySmall(UInt128& value, uint32_t divisor) {
  uint64_t remainder = 0;
  for (int i = 3; i >= 0; --i) {
    // The remainder is below the divisor, so each partial quotient fits in 32 bits. For 2^32 / 10,
    // word 1 leaves 1, then word 0 gives 429496729 with remainder 6.
    const uint64_t part = (remainder << 32) | value.words[i];
    value.words[i] = static_cast<uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  return static_cast<uint32_t>(remainder);
}

void MultiplyAddSmall(UInt128& value, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& word : value.words) {
    // Cannot overflow: the largest product plus the largest 32-bit carry is still below 2^64. The
    // carry out of word 3 is dropped, giving the modulo.
    const uint64_t product = uint64_t{word} * factor + carry;
    word = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
}

void DivModUInt128(UInt128& quotient, UInt128& remainder, const UInt128& dividend,
                   const UInt128& divisor) {
  // A divisor of one word: word-by-word long division, which gives the same result as the
  // restoring division below at a fraction of its cost.
  if (divisor.words[0] != 0 && (divisor.words[1] | divisor.words[2] | divisor.words[3]) == 0) {
    UInt128 q = dividend;
    const uint32_t r = DivideBySmall(q, divisor.words[0]);
    quotient = q;
    remainder = UInt128FromU32(r);
    return;
  }
  // Restoring long division, one bit of the dividend at a time from bit 127 down.
  const Halves n = ToHalves(dividend);
  const Halves d = ToHalves(divisor);
  Halves q{0, 0};
  Halves r{0, 0};
  for (int bit = 127; bit >= 0; --bit) {
    // The bit about to be shifted out of r. When it is set, the true remainder exceeds any 128-bit
    // divisor, so d is subtracted without comparing, and the wrapped difference is still right.
    const bool out = (r.high >> 63) != 0;
    const uint64_t in = bit >= 64 ? (n.high >> (bit - 64)) & 1 : (n.low >> bit) & 1;
    r.high = (r.high << 1) | (r.low >> 63);
    r.low = (r.low << 1) | in;
    q.high = (q.high << 1) | (q.low >> 63);
    q.low <<= 1;
    if (out || AtLeast(r, d)) {
      // Taken before r.low changes, since the comparison needs the old value.
      const uint64_t borrow = r.low < d.low ? 1 : 0;
      r.low -= d.low;
      r.high -= d.high + borrow;
      q.low |= 1;
    }
  }
  quotient = FromHalves(q);
  remainder = FromHalves(r);
}
