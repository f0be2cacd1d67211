// Runs of text measured, narrowed and widened many units at a time: the scans under the length of
// a BSTR's text and under the code-page conversions, and the search for a pattern in ANSI text.
// Each reads only the units or bytes it is given, and gives what a plain loop of one unit at a
// time gives. Those that copy a run may also write past it, within the `length` places that `out`
// must have; what lies past the run there is the caller's to overwrite.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ORVEXDLL.h"

// The number of units before the first 0 unit among text[0..bound), or bound when there is none.
size_t NonzeroUnitRun(const WCHAR* text, size_t bound);

// The number of leading units below 0x80.
size_t AsciiUnitRun(const WCHAR* text, size_t length);
// Copies the leading units below 0x80 to out as bytes: their number. The Nonzero form also stops
// at the first 0 unit, which it does not copy.
size_t NarrowAsciiRun(const WCHAR* text, size_t length, char* out);
size_t NarrowNonzeroAsciiRun(const WCHAR* text, size_t length, char* out);
// Each unit below 0x100 as the byte of its value, every other unit as '?'. The Nonzero form stops
// at the first 0 unit, which it does not copy, and gives the number of units copied.
void NarrowLatin1(const WCHAR* text, size_t length, char* out);
size_t NarrowNonzeroLatin1(const WCHAR* text, size_t length, char* out);

// Copies the units of a text that ends at its first 0 unit to out as bytes, while they are below
// 0x80, at most `capacity` of them: their number. It reads one unit at a time, none past the one
// that ends the run, so the text needs no bound: for short texts (tags).
inline size_t NarrowTerminatedAscii(const WCHAR* text, char* out, size_t capacity) {
  size_t i = 0;
  for (; i < capacity; ++i) {
    const WCHAR unit = text[i];
    if (static_cast<WCHAR>(unit - 1) >= 0x7F) break;  // 0 or past ASCII
    out[i] = static_cast<char>(unit);
  }
  return i;
}

// The number of leading bytes below 0x80.
size_t AsciiByteRun(const char* bytes, size_t length);
// Copies the leading bytes below 0x80 to out as units: their number.
size_t WidenAsciiRun(const char* bytes, size_t length, WCHAR* out);
// Each byte as the unit of its value.
void WidenBytes(const char* bytes, size_t length, WCHAR* out);

// The search for a pattern in ANSI text, in two parts: the candidates, positions where the
// pattern fits in the text and whose bytes there start and end as the pattern does, found many
// positions at a time; then the whole pattern compared at each of them.
inline constexpr size_t kNoPosition = static_cast<size_t>(-1);

// The candidates at or after `from` in the first window of positions that holds any: true with
// the window's first position in `base`, its candidates as bits of `mask` (bit k for base + k),
// and in `scanned` the first position past the window, where a later look goes on. False when no
// candidate lies at or after `from`. The pattern has at least one byte.
bool PatternCandidates(const char* bytes, size_t length, size_t from, const char* pattern,
                       size_t patternLength, size_t& base, uint32_t& mask, size_t& scanned);

// Whether the n bytes at a and b are the same: in words of eight, four or two bytes, the last word
// overlapping the one before it where n is no multiple of the word. The patterns are tags of a few
// bytes, for which a call of memcmp, or a loop of one byte at a time, costs more than the compare.
template <typename Word>
inline bool SameWord(const char* a, const char* b) {
  Word x;
  Word y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

inline bool SameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (!SameWord<uint64_t>(a + i, b + i)) return false;
    }
    return SameWord<uint64_t>(a + n - 8, b + n - 8);
  }
  if (n >= 4) return SameWord<uint32_t>(a, b) && SameWord<uint32_t>(a + n - 4, b + n - 4);
  if (n >= 2) return SameWord<uint16_t>(a, b) && SameWord<uint16_t>(a + n - 2, b + n - 2);
  return n == 0 || a[0] == b[0];
}

// Whether byte c is among the n bytes at p: in words as SameBytes, each tested for a byte of c at
// once, for the same reason.
template <typename Word>
inline bool WordHasByte(const char* p, char c) {
  constexpr Word kLows = static_cast<Word>(~Word{0}) / 0xFF;  // 0x01 in every byte
  constexpr Word kHighs = static_cast<Word>(kLows << 7);
  Word x;
  std::memcpy(&x, p, sizeof x);
  x ^= static_cast<Word>(kLows * static_cast<unsigned char>(c));
  return static_cast<Word>(static_cast<Word>(x - kLows) & static_cast<Word>(~x) & kHighs) != 0;
}

inline bool HasByte(const char* p, size_t n, char c) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (WordHasByte<uint64_t>(p + i, c)) return true;
    }
    return WordHasByte<uint64_t>(p + n - 8, c);
  }
  if (n >= 4) return WordHasByte<uint32_t>(p, c) || WordHasByte<uint32_t>(p + n - 4, c);
  if (n >= 2) return p[0] == c || p[1] == c || p[n - 2] == c || p[n - 1] == c;
  return n == 1 && p[0] == c;
}

// The occurrences of a pattern in a text, in order: what text.find(pattern, from) gives, for a
// `from` that never goes back from one call to the next. The candidates of a window are kept
// from one call to the next, so that occurrences near each other cost one look.
class PatternScan {
 public:
  PatternScan(const char* bytes, size_t length, const char* pattern, size_t patternLength)
      : bytes_(bytes),
        length_(length),
        pattern_(pattern),
        patternLength_(patternLength),
        inner_(patternLength < 2 ? 0 : patternLength - 2) {}

  // The first occurrence at or after `from`, or kNoPosition; `from` is at least the one of the
  // call before. An empty pattern stands at every position of the text and at its end.
  size_t Next(size_t from) {
    if (patternLength_ == 0) return from <= length_ ? from : kNoPosition;
    for (;;) {
      if (from > base_) mask_ = from - base_ >= 32 ? 0 : mask_ & (~uint32_t{0} << (from - base_));
      // A candidate found stays in the mask until a later `from` passes it.
      while (mask_ != 0) {
        const size_t at = base_ + static_cast<size_t>(std::countr_zero(mask_));
        if (SameBytes(bytes_ + at + 1, pattern_ + 1, inner_)) return at;
        mask_ &= mask_ - 1;
      }
      if (!PatternCandidates(bytes_, length_, std::max(from, scanned_), pattern_, patternLength_,
                             base_, mask_, scanned_)) {
        scanned_ = length_;
        return kNoPosition;
      }
    }
  }

 private:
  const char* bytes_;
  size_t length_;
  const char* pattern_;
  size_t patternLength_;
  size_t inner_;       // the bytes between the pattern's first and last, compared at a candidate
  size_t base_ = 0;    // the position of bit 0 of mask_
  uint32_t mask_ = 0;  // the candidates not yet compared
  size_t scanned_ = 0;
};
