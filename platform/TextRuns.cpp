// Where the target has SSE2 (every x86-64 build), 16 units or bytes a step; elsewhere (the i686
// build, which may run on a processor without it) a 64-bit word a step. Either way a step reads
// only a whole block inside the text; the units after the last whole block, and those of a block
// that holds what ends the run, are taken one at a time.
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

template <bool kStopAtZero>
size_t BlockAscii(const WCHAR* text, size_t length, char* out) {
  size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i a = Load(text + i);
    const __m128i b = Load(text + i + 8);
    unsigned going = ClearUnits(a, b, NonAscii());
    if (kStopAtZero) going &= ~ZeroUnits(a, b);
    // The whole block is stored; bytes past the run lie within `length` and are the caller's
    // to overwrite.
    if (out != nullptr) Store(out + i, _mm_packus_epi16(a, b));
    if (going != 0xFFFF) return i + static_cast<size_t>(__builtin_ctz(~going));
  }
  return ScalarAscii<kStopAtZero>(text, i, length, out);
}

template <bool kStopAtZero>
size_t BlockLatin1(const WCHAR* text, size_t length, char* out) {
  size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    __m128i a = Load(text + i);
    __m128i b = Load(text + i + 8);
    // Text past Latin-1 takes the same step, its lanes replaced.
    if (ClearUnits(a, b, NonLatin1()) != 0xFFFF) {
      a = Latin1Lanes(a);
      b = Latin1Lanes(b);
    }
    Store(out + i, _mm_packus_epi16(a, b));
    if (kStopAtZero) {
      const unsigned zeros = ZeroUnits(a, b);
      if (zeros != 0) return i + static_cast<size_t>(__builtin_ctz(zeros));
    }
  }
  return ScalarLatin1<kStopAtZero>(text, i, length, out);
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
