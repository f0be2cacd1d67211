// Where the target has SSE2 (every x86-64 build), 16 units or bytes a step (32 while the text is
// plain); elsewhere (the i686 build, which may run on a processor without it) a 64-bit word a
// step. Either way a step reads only a whole block inside the text. With SSE2 the units after the
// last whole block are taken as the block that ends with the text, which overlaps the one before
// it, and only a text shorter than a block one unit at a time; elsewhere the units after the last
// whole block, and those of a block that holds what ends the run, are taken one at a time.
#include "platform/TextRuns.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The plain loops, which finish every run: from unit i on, while the run goes on.
size_t ScalarNonzero(const WCHAR* text, size_t i, size_t bound) {
  while (i < bound && text[i] != 0)
    ++i;
  return i;
}

template <bool kStopAtZero>
size_t ScalarAscii(const WCHAR* text, size_t i, size_t length, char* out) {
  for (; i < length && text[i] < 0x80; ++i) {
    if (kStopAtZero && text[i] == 0) break;
    if (out != nullptr) out[i] = static_cast<char>(text[i]);
  }
  return i;
}

template <bool kStopAtZero>
size_t ScalarLatin1(const WCHAR* text, size_t i, size_t length, char* out) {
  for (; i < length; ++i) {
    if (kStopAtZero && text[i] == 0) break;
    out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
  }
  return i;
}

size_t ScalarAsciiBytes(const char* bytes, size_t i, size_t length, WCHAR* out) {
  for (; i < length && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) {
    if (out != nullptr) out[i] = static_cast<WCHAR>(bytes[i]);
  }
  return i;
}

void ScalarBytes(const char* bytes, size_t i, size_t length, WCHAR* out) {
  for (; i < length; ++i)
    out[i] = static_cast<WCHAR>(static_cast<unsigned char>(bytes[i]));
}

#if defined(__SSE2__)

inline __m128i Load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void Store(void* p, __m128i v) {
  _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// The byte in every lane, formed in a register (a byte stored and loaded again as a vector would
// wait for the store).
inline __m128i Broadcast(char c) {
  return _mm_set1_epi32(static_cast<int>(0x01010101u * static_cast<unsigned char>(c)));
}

inline __m128i NonAscii() {
  return _mm_set1_epi16(static_cast<short>(0xFF80));
}

inline __m128i NonLatin1() {
  return _mm_set1_epi16(static_cast<short>(0xFF00));
}

// The lanes of v, each past Latin-1 replaced by '?'.
inline __m128i Latin1Lanes(__m128i v) {
  const __m128i fits = _mm_cmpeq_epi16(_mm_and_si128(v, NonLatin1()), _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(fits, v), _mm_andnot_si128(fits, _mm_set1_epi16('?')));
}

// One bit a unit of a and b (16 units): set where the lane is 0.
inline unsigned ZeroUnits(__m128i a, __m128i b) {
  const __m128i zero = _mm_setzero_si128();
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero))));
}

// One bit a unit of a and b: set where the lane has none of `bits`.
inline unsigned ClearUnits(__m128i a, __m128i b, __m128i bits) {
  const __m128i zero = _mm_setzero_si128();
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, bits), zero),
                                        _mm_cmpeq_epi16(_mm_and_si128(b, bits), zero))));
}

// Non-zero lanes where v is 0 or at least `limit` (0x80 or 0x100): v - 1, wrapping for 0, passes
// limit - 2 exactly then.
inline __m128i ZeroOrFrom(__m128i v, short limit) {
  return _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(1)), _mm_set1_epi16(limit - 2));
}

// Whether no lane of the four has any of `bits`, or (with kStopAtZero) is 0 or at least `limit`:
// a step of 32 units that goes on.
template <bool kStopAtZero>
inline bool AllPlain(const __m128i (&v)[4], __m128i bits, short limit) {
  __m128i bad;
  if (kStopAtZero) {
    bad = _mm_or_si128(_mm_or_si128(ZeroOrFrom(v[0], limit), ZeroOrFrom(v[1], limit)),
                       _mm_or_si128(ZeroOrFrom(v[2], limit), ZeroOrFrom(v[3], limit)));
  } else {
    bad = _mm_and_si128(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3])), bits);
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi16(bad, _mm_setzero_si128())) == 0xFFFF;
}

// The steps of 32 units over plain text, where it has any: the units taken.
template <bool kStopAtZero>
inline size_t PlainSteps(const WCHAR* text, size_t length, char* out, __m128i bits, short limit) {
  size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m128i v[4] = {Load(text + i), Load(text + i + 8), Load(text + i + 16),
                          Load(text + i + 24)};
    if (!AllPlain<kStopAtZero>(v, bits, limit)) break;
    if (out != nullptr) {
      Store(out + i, _mm_packus_epi16(v[0], v[1]));
      Store(out + i + 16, _mm_packus_epi16(v[2], v[3]));
    }
  }
  return i;
}

// The run's end within one block of 16 units at `at`, whose units before `known` (at most 16 on)
// are known to go on: the block stored whole, as in the steps before it.
template <bool kStopAtZero>
inline size_t AsciiBlock(const WCHAR* text, size_t at, size_t known, char* out, bool& ended) {
  const __m128i a = Load(text + at);
  const __m128i b = Load(text + at + 8);
  unsigned going = ClearUnits(a, b, NonAscii());
  if (kStopAtZero) going &= ~ZeroUnits(a, b);
  going |= (1u << (known - at)) - 1;
  // The whole block is stored; bytes past the run lie within `length` and are the caller's
  // to overwrite.
  if (out != nullptr) Store(out + at, _mm_packus_epi16(a, b));
  ended = going != 0xFFFF;
  return ended ? at + static_cast<size_t>(__builtin_ctz(~going)) : at + 16;
}

template <bool kStopAtZero>
size_t BlockAscii(const WCHAR* text, size_t length, char* out) {
  size_t i = PlainSteps<kStopAtZero>(text, length, out, NonAscii(), 0x80);
  bool ended = false;
  for (; i + 16 <= length; i += 16) {
    const size_t end = AsciiBlock<kStopAtZero>(text, i, i, out, ended);
    if (ended) return end;
  }
  if (i == length) return length;
  if (length < 16) return ScalarAscii<kStopAtZero>(text, i, length, out);
  // The last units as the block that ends with them: its units before i went on.
  const size_t end = AsciiBlock<kStopAtZero>(text, length - 16, i, out, ended);
  return ended ? end : length;
}

// One block of 16 units at `at`, stored: with kStopAtZero the first 0 unit at or after `known`
// (at most 16 on), or kNoPosition.
template <bool kStopAtZero>
inline size_t Latin1Block(const WCHAR* text, size_t at, size_t known, char* out) {
  __m128i a = Load(text + at);
  __m128i b = Load(text + at + 8);
  // Text past Latin-1 takes the same step, its lanes replaced.
  if (ClearUnits(a, b, NonLatin1()) != 0xFFFF) {
    a = Latin1Lanes(a);
    b = Latin1Lanes(b);
  }
  Store(out + at, _mm_packus_epi16(a, b));
  if (kStopAtZero) {
    const unsigned zeros = ZeroUnits(a, b) & (~0u << (known - at));
    if (zeros != 0) return at + static_cast<size_t>(__builtin_ctz(zeros));
  }
  return kNoPosition;
}

template <bool kStopAtZero>
size_t BlockLatin1(const WCHAR* text, size_t length, char* out) {
  size_t i = PlainSteps<kStopAtZero>(text, length, out, NonLatin1(), 0x100);
  for (; i + 16 <= length; i += 16) {
    const size_t zero = Latin1Block<kStopAtZero>(text, i, i, out);
    if (zero != kNoPosition) return zero;
  }
  if (i == length) return length;
  if (length < 16) return ScalarLatin1<kStopAtZero>(text, i, length, out);
  // The last units as the block that ends with them, which stores again what the units before
  // i gave.
  const size_t zero = Latin1Block<kStopAtZero>(text, length - 16, i, out);
  return zero != kNoPosition ? zero : length;
}

#else

// The same tests on a 64-bit word: four units or eight bytes.
constexpr uint64_t kUnitLows = 0x0001000100010001;
constexpr uint64_t kUnitHighs = 0x8000800080008000;
constexpr uint64_t kNonAsciiUnits = 0xFF80FF80FF80FF80;
constexpr uint64_t kNonLatin1Units = 0xFF00FF00FF00FF00;
constexpr uint64_t kNonAsciiBytes = 0x8080808080808080;

inline uint64_t Word(const void* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Non-zero exactly when one of the four units is 0.
inline uint64_t ZeroUnits(uint64_t word) {
  return (word - kUnitLows) & ~word & kUnitHighs;
}

template <bool kStopAtZero>
size_t BlockAscii(const WCHAR* text, size_t length, char* out) {
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const uint64_t word = Word(text + i);
    if ((word & kNonAsciiUnits) != 0 || (kStopAtZero && ZeroUnits(word) != 0)) break;
    if (out == nullptr) continue;
    for (size_t k = 0; k < 4; ++k)
      out[i + k] = static_cast<char>(text[i + k]);
  }
  return ScalarAscii<kStopAtZero>(text, i, length, out);
}

template <bool kStopAtZero>
size_t BlockLatin1(const WCHAR* text, size_t length, char* out) {
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const uint64_t word = Word(text + i);
    if (kStopAtZero && ZeroUnits(word) != 0) break;
    if ((word & kNonLatin1Units) != 0) {
      ScalarLatin1<false>(text, i, i + 4, out);
      continue;
    }
    for (size_t k = 0; k < 4; ++k)
      out[i + k] = static_cast<char>(text[i + k]);
  }
  return ScalarLatin1<kStopAtZero>(text, i, length, out);
}

#endif

}  // namespace

size_t AsciiUnitRun(const WCHAR* text, size_t length) {
  return BlockAscii<false>(text, length, nullptr);
}

size_t NarrowAsciiRun(const WCHAR* text, size_t length, char* out) {
  return BlockAscii<false>(text, length, out);
}

size_t NarrowNonzeroAsciiRun(const WCHAR* text, size_t length, char* out) {
  return BlockAscii<true>(text, length, out);
}

void NarrowLatin1(const WCHAR* text, size_t length, char* out) {
  BlockLatin1<false>(text, length, out);
}

size_t NarrowNonzeroLatin1(const WCHAR* text, size_t length, char* out) {
  return BlockLatin1<true>(text, length, out);
}

#if defined(__SSE2__)

size_t NonzeroUnitRun(const WCHAR* text, size_t bound) {
  if (text == nullptr) return 0;
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 32 <= bound; i += 32) {
    const __m128i a = _mm_cmpeq_epi16(Load(text + i), zero);
    const __m128i b = _mm_cmpeq_epi16(Load(text + i + 8), zero);
    const __m128i c = _mm_cmpeq_epi16(Load(text + i + 16), zero);
    const __m128i d = _mm_cmpeq_epi16(Load(text + i + 24), zero);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
  }
  for (; i + 8 <= bound; i += 8) {
    const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(Load(text + i), zero));
    if (zeros != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(zeros))) / 2;
  }
  return ScalarNonzero(text, i, bound);
}

size_t AsciiByteRun(const char* bytes, size_t length) {
  size_t i = 0;
  for (; i + 64 <= length; i += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(Load(bytes + i), Load(bytes + i + 16)),
                                     _mm_or_si128(Load(bytes + i + 32), Load(bytes + i + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; i + 16 <= length; i += 16) {
    const int high = _mm_movemask_epi8(Load(bytes + i));
    if (high != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
  return ScalarAsciiBytes(bytes, i, length, nullptr);
}

size_t WidenAsciiRun(const char* bytes, size_t length, WCHAR* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i v = Load(bytes + i);
    // The whole block is stored, as in BlockAscii.
    Store(out + i, _mm_unpacklo_epi8(v, zero));
    Store(out + i + 8, _mm_unpackhi_epi8(v, zero));
    const int high = _mm_movemask_epi8(v);
    if (high != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
  return ScalarAsciiBytes(bytes, i, length, out);
}

void WidenBytes(const char* bytes, size_t length, WCHAR* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i v = Load(bytes + i);
    Store(out + i, _mm_unpacklo_epi8(v, zero));
    Store(out + i + 8, _mm_unpackhi_epi8(v, zero));
  }
  ScalarBytes(bytes, i, length, out);
}

#else

size_t NonzeroUnitRun(const WCHAR* text, size_t bound) {
  if (text == nullptr) return 0;
  size_t i = 0;
  for (; i + 4 <= bound; i += 4) {
    if (ZeroUnits(Word(text + i)) != 0) break;
  }
  return ScalarNonzero(text, i, bound);
}

size_t AsciiByteRun(const char* bytes, size_t length) {
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    if ((Word(bytes + i) & kNonAsciiBytes) != 0) break;
  }
  return ScalarAsciiBytes(bytes, i, length, nullptr);
}

size_t WidenAsciiRun(const char* bytes, size_t length, WCHAR* out) {
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    if ((Word(bytes + i) & kNonAsciiBytes) != 0) break;
    for (size_t k = 0; k < 8; ++k)
      out[i + k] = static_cast<WCHAR>(bytes[i + k]);
  }
  return ScalarAsciiBytes(bytes, i, length, out);
}

void WidenBytes(const char* bytes, size_t length, WCHAR* out) {
  ScalarBytes(bytes, 0, length, out);
}

#endif

#if defined(__SSE2__)

// Positions are tested sixteen at a time for the pattern's first and last bytes: the tags of a
// document share most of their bytes, so a test of one byte, or a skip table, would find
// candidates almost everywhere.
bool PatternCandidates(const char* bytes, size_t length, size_t from, const char* pattern,
                       size_t patternLength, size_t& base, uint32_t& mask, size_t& scanned) {
  const size_t m = patternLength;
  if (m == 0 || from > length || length - from < m) return false;
  // The pattern fits at the positions before `end`. A block of the positions at..at+15 reads the
  // bytes at..at+15 and at+m-1..at+m+14, all inside the text while at + 16 <= end.
  const size_t end = length - m + 1;
  const char first = pattern[0];
  const char last = pattern[m - 1];
  if (length < 16) {
    // A text shorter than a block: fewer than 16 positions, each tested.
    uint32_t bits = 0;
    for (size_t k = 0; from + k < end; ++k) {
      bits |= static_cast<uint32_t>(bytes[from + k] == first && bytes[from + k + m - 1] == last)
              << k;
    }
    base = from;
    mask = bits;
    scanned = end;
    return bits != 0;
  }
  const __m128i firsts = Broadcast(first);
  const __m128i lasts = Broadcast(last);
  const auto candidates = [&](size_t at) {
    return _mm_and_si128(_mm_cmpeq_epi8(Load(bytes + at), firsts),
                         _mm_cmpeq_epi8(Load(bytes + at + m - 1), lasts));
  };
  size_t at = from;
  for (; at + 32 <= end; at += 32) {
    const __m128i low = candidates(at);
    const __m128i high = candidates(at + 16);
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) continue;
    base = at;
    mask = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
           static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
    scanned = at + 32;
    return true;
  }
  for (; at + 16 <= end; at += 16) {
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(candidates(at)));
    if (bits == 0) continue;
    base = at;
    mask = bits;
    scanned = at + 16;
    return true;
  }
  if (at == end) return false;
  // The last positions, fewer than 16, from the blocks of the text that reach furthest without
  // passing its end: the first bytes from the block at `at` or the last in the text, the last
  // bytes from the last block in the text, each shifted to put position `at` at bit 0.
  const size_t firstBlock = std::min(at, length - 16);
  const auto firstBits =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(bytes + firstBlock), firsts))) >>
      (at - firstBlock);
  const auto lastBits =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(bytes + length - 16), lasts))) >>
      (at + 16 - end);
  base = at;
  mask = firstBits & lastBits & ((uint32_t{1} << (end - at)) - 1);
  scanned = end;
  return mask != 0;
}

#else

// The first byte found by memchr, its candidate alone in the window.
bool PatternCandidates(const char* bytes, size_t length, size_t from, const char* pattern,
                       size_t patternLength, size_t& base, uint32_t& mask, size_t& scanned) {
  const size_t m = patternLength;
  if (m == 0 || from > length || length - from < m) return false;
  const size_t end = length - m + 1;
  for (size_t at = from; at < end; ++at) {
    const void* hit = std::memchr(bytes + at, pattern[0], end - at);
    if (hit == nullptr) return false;
    at = static_cast<size_t>(static_cast<const char*>(hit) - bytes);
    if (bytes[at + m - 1] == pattern[m - 1]) {
      base = at;
      mask = 1;
      scanned = at + 1;
      return true;
    }
  }
  return false;
}

#endif
