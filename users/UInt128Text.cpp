#include "users/UInt128Text.h"

#include <algorithm>

#include "users/UInt128Arithmetic.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The largest power of the radix that fits in 32 bits, and its exponent: the digits are divided
// off a group at a time, one 128-by-32-bit division per group rather than per digit.
struct DigitGroup {
  uint32_t divisor;
  uint32_t digits;
};

constexpr DigitGroup GroupOf(uint32_t radix) {
  uint64_t divisor = radix;
  uint32_t digits = 1;
  while (divisor * radix <= 0xFFFFFFFFu) {
    divisor *= radix;
    ++digits;
  }
  return {static_cast<uint32_t>(divisor), digits};
}

constexpr auto MakeGroups() {
  struct Table {
    DigitGroup groups[kLargestRadix + 1];
  } table{};
  for (uint32_t radix = kSmallestRadix; radix <= kLargestRadix; ++radix)
    table.groups[radix] = GroupOf(radix);
  return table;
}

constexpr auto kGroups = MakeGroups();

}  // namespace

size_t WriteUInt128Digits(const UInt128& value, uint32_t radix, WCHAR* out) {
  if (radix < kSmallestRadix || radix > kLargestRadix) return 0;
  const DigitGroup group = kGroups.groups[radix];
  // The digits form least significant first, from the end of a scratch text.
  WCHAR scratch[kMostUInt128Digits + 32];
  WCHAR* end = scratch + sizeof scratch / sizeof scratch[0];
  WCHAR* p = end;
  UInt128 v = value;
  while (!IsZero(v)) {
    uint32_t part = DivideBySmall(v, group.divisor);
    const bool last = IsZero(v);
    // A group below the top one has all its digits, leading zeros included.
    for (uint32_t i = 0; i < group.digits && (!last || part != 0); ++i) {
      *--p = static_cast<WCHAR>(kDigits[part % radix]);
      part /= radix;
    }
  }
  if (p == end) *--p = static_cast<WCHAR>('0');
  const size_t length = static_cast<size_t>(end - p);
  std::copy(p, end, out);
  return length;
}

WideString UInt128ToText(const UInt128& value, uint32_t radix) {
  WCHAR digits[kMostUInt128Digits];
  return WideString(digits, WriteUInt128Digits(value, radix, digits));
}

int DigitValue(WCHAR c, uint32_t radix) {
  int digit = -1;
  if (c >= '0' && c <= '9') {
    digit = c - '0';
  } else if (c >= 'A' && c <= 'Z') {
    digit = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'z') {
    digit = c - 'a' + 10;
  }
  return digit >= 0 && static_cast<uint32_t>(digit) < radix ? digit : -1;
}

UInt128Reading ReadUInt128Digits(WideView text, uint32_t radix) {
  UInt128Reading reading;
  if (radix < kSmallestRadix || radix > kLargestRadix) return reading;
  const DigitGroup group = kGroups.groups[radix];
  // Digits are gathered into groups that fit in 32 bits and multiplied in a group at a time.
  uint32_t part = 0;
  uint32_t partDigits = 0;
  uint32_t scale = 1;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], radix);
    if (digit < 0) break;
    part = part * radix + static_cast<uint32_t>(digit);
    scale *= radix;
    if (++partDigits == group.digits) {
      MultiplyAddSmall(reading.value, scale, part);
      part = 0;
      partDigits = 0;
      scale = 1;
    }
  }
  if (partDigits != 0) MultiplyAddSmall(reading.value, scale, part);
  reading.consumed = i;
  return reading;
}

UInt128Formatter& WriteUInt128(UInt128Formatter& formatter, const UInt128& value) {
  WCHAR digits[kMostUInt128Digits];
  const size_t length = WriteUInt128Digits(value, formatter.radix, digits);
  const size_t padding = formatter.width > length ? formatter.width - length : 0;
  if (formatter.adjust != TextAdjust::Left) formatter.text.append(padding, formatter.fill);
  formatter.text.append(digits, length);
  if (formatter.adjust == TextAdjust::Left) formatter.text.append(padding, formatter.fill);
  formatter.width = 0;
  return formatter;
}

UInt128Source& ReadUInt128(UInt128Source& source, UInt128& value) {
  value = UInt128{};
  if (source.failed) return source;
  const WideView rest =
      source.position < source.text.size() ? source.text.substr(source.position) : WideView{};
  const UInt128Reading reading = ReadUInt128Digits(rest, source.radix);
  value = reading.value;
  source.position += reading.consumed;
  return source;
}
