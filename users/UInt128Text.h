// The text forms of a 128-bit unsigned number in any radix from 2 to 36, with the digits
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ": no sign, no prefix, no leading zeros, upper-case
// letters; the text of 0 is "0". The radix is always an argument, so that two threads' texts in
// different radixes never disturb each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/UInt128.h"
#include "platform/WideText.h"

constexpr uint32_t kSmallestRadix = 2;
constexpr uint32_t kLargestRadix = 36;
// The longest text: 2^128 - 1 in radix 2.
constexpr size_t kMostUInt128Digits = 128;

using WideView = std::basic_string_view<WCHAR>;

// Writes the digits of `value` in `radix` to `out` (room for kMostUInt128Digits units, no NUL
// added) and returns how many; 0, writing nothing, for a radix outside 2 to 36.
size_t WriteUInt128Digits(const UInt128& value, uint32_t radix, WCHAR* out);

// The digits of `value` in `radix` as a text; empty for a radix outside 2 to 36.
WideString UInt128ToText(const UInt128& value, uint32_t radix);

// The value of a digit character in `radix`: "0" to "9" are 0 to 9, "A" to "Z" and "a" to "z"
// are 10 to 35; -1 for any other character or a value not below the radix.
int DigitValue(WCHAR c, uint32_t radix);

// What a reading of digits found.
struct UInt128Reading {
  UInt128 value;
  size_t consumed = 0;  // digit characters taken from the start of the text
};

// Reads the digits of `radix` at the start of `text` up to the first character that is none
// (or the end): value = value * radix + digit for each, modulo 2^128 (an overflow wraps). A
// blank, a sign or a prefix such as "0x" ends the reading at once: value 0, nothing consumed.
UInt128Reading ReadUInt128Digits(WideView text, uint32_t radix);

// A text being formed, with the settings of a stream formatter: the radix, a field width
// (0: none), the fill character and the side the padding goes.
enum class TextAdjust : uint8_t { Left, Right, Internal };

struct UInt128Formatter {
  WideString text;
  uint32_t radix = 10;
  size_t width = 0;
  WCHAR fill = ' ';
  TextAdjust adjust = TextAdjust::Right;
};

// Appends the value's digits, padded with the fill to the field width when the width is larger
// (after them for left adjustment; before them otherwise, since the text has no sign or prefix
// for internal padding to go after); then the width is 0 again.
UInt128Formatter& WriteUInt128(UInt128Formatter& formatter, const UInt128& value);

// A text being read from a position, with a radix and a failed state.
struct UInt128Source {
  WideView text;
  size_t position = 0;
  uint32_t radix = 10;
  bool failed = false;
};

// value := 0; then, unless the source has failed, the digits at its position are read as
// ReadUInt128Digits reads them and the position moves past them. A text without a leading digit
// leaves value 0 and does not put the source into its failed state.
UInt128Source& ReadUInt128(UInt128Source& source, UInt128& value);
