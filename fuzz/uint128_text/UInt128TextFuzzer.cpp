// The text parser of 128-bit numbers in any radix: the input gives the radix, how its bytes
// become text units (one byte a unit, or two little-endian bytes a unit), and the text. The
// reading must take exactly the leading digits of the radix, agree with a reference wrapping
// modulo 2^128, and give back a value whose text reads back to it.
#include <cstdint>
#include <cstdlib>

#include "users/UInt128Text.h"

namespace {

using Reference = unsigned __int128;

Reference ToReference(const UInt128& v) {
  Reference r = 0;
  for (int i = 3; i >= 0; --i)
    r = (r << 32) | v.words[i];
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t radix = 2 + data[0] % 35;
  const bool wide = (data[1] & 1) != 0;
  WideString text;
  for (size_t i = 2; i < size; i += wide ? 2 : 1) {
    const uint32_t unit = wide && i + 1 < size ? data[i] | (data[i + 1] << 8) : data[i];
    text.push_back(static_cast<WCHAR>(unit));
  }

  const UInt128Reading reading = ReadUInt128Digits(WideView(text), radix);
  if (reading.consumed > text.size()) std::abort();
  Reference expected = 0;
  for (size_t i = 0; i < reading.consumed; ++i) {
    const int digit = DigitValue(text[i], radix);
    if (digit < 0) std::abort();  // a character that is no digit was taken
    expected = expected * radix + static_cast<uint32_t>(digit);
  }
  if (reading.consumed < text.size() && DigitValue(text[reading.consumed], radix) >= 0) {
    std::abort();  // a digit was left unread
  }
  if (ToReference(reading.value) != expected) std::abort();

  // The value's own text: digits of the radix only, no leading zero, and it reads back.
  const WideString back = UInt128ToText(reading.value, radix);
  if (back.empty() || back.size() > kMostUInt128Digits) std::abort();
  if (back.size() > 1 && back[0] == '0') std::abort();
  const UInt128Reading again = ReadUInt128Digits(WideView(back), radix);
  if (again.consumed != back.size() || !(again.value == reading.value)) std::abort();

  // The source form from a position inside the text takes the same digits from there.
  UInt128Source source{WideView(text), text.size() / 2, radix};
  UInt128 fromMiddle;
  ReadUInt128(source, fromMiddle);
  const UInt128Reading middle = ReadUInt128Digits(WideView(text).substr(text.size() / 2), radix);
  if (!(fromMiddle == middle.value) || source.position != text.size() / 2 + middle.consumed) {
    std::abort();
  }
  return 0;
}
