// Conversions between UTF-16 and the host's ANSI code pages. On Windows: the thread's code page
// (CP_THREAD_ACP) and the system's (CP_ACP). Elsewhere both are the process locale's character set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WideText.h"

enum class CodePage { Thread, System };

// The code page of a conversion. Made from a CodePage, each conversion looks the page up itself
// (outside Windows: the character set of the thread's locale); LookUpCodePage looks it up once
// for several conversions in a row on one thread (a tag and its document), which then all
// convert as the page stood at that time.
struct ConversionPage {
  ConversionPage(CodePage which) : page(which) {}  // each conversion looks it up

  CodePage page;
  // Set by LookUpCodePage where the page converts each character below 0x80 to the byte of its
  // value and back, as every code page here does for which it says so: a caller may narrow such
  // text itself.
  bool asciiAsIs = false;
  // What LookUpCodePage found, for the platform's conversions: whether it looked, what the page
  // is there, and its name. The look-up is the platform's own, so are these. (Sixteen bytes in
  // all, so that the page goes to a conversion in registers.)
  bool known = false;
  uint8_t form = 0;
  const char* name = nullptr;
};
ConversionPage LookUpCodePage(CodePage page);

// Converts bytes to UTF-16. A conversion that fails gives false and leaves `out` empty.
bool AnsiToWide(ConversionPage page, const char* bytes, size_t length, WideString& out);

// The same conversion in two steps, for storage the caller sizes: the number of UTF-16 units the
// bytes convert to, then the conversion into exactly that many units. False when it fails, and
// then `out` may hold part of the text.
bool AnsiToWideLength(ConversionPage page, const char* bytes, size_t length, size_t& units);
bool AnsiToWideInto(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                    size_t units);

// Converts UTF-16 units to bytes; characters the code page lacks become its default character.
bool WideToAnsi(ConversionPage page, const WCHAR* text, size_t length, std::string& out);

// The same conversion in two steps, for storage the caller sizes: the number of bytes, then the
// conversion into exactly that many bytes (no terminator is written). False when it fails, and
// then `out` may hold part of the text.
bool WideToAnsiLength(ConversionPage page, const WCHAR* text, size_t length, size_t& bytes);
bool WideToAnsiInto(ConversionPage page, const WCHAR* text, size_t length, char* out, size_t bytes);

// Converts UTF-16 text that ends at its first 0 unit, or after `bound` units, in one pass into at
// most `capacity` bytes: true with the text's length in `units` and the bytes written in `bytes`
// (no terminator), none of them a 0 byte (no code page gives one for a unit other than 0). False
// when the result would not fit, the conversion fails, or the code page has no one-pass form
// here: then `units` and `bytes` tell how far it got, a whole number of characters (maybe none),
// and the caller measures the rest of the text and converts it in two steps, which tell those
// cases apart.
bool WideToAnsiUntilZero(ConversionPage page, const WCHAR* text, size_t bound, char* out,
                         size_t capacity, size_t& units, size_t& bytes);

// Converts bytes to UTF-16 in one pass into at most `capacity` units: true with the number
// written in `units`. False when they would not fit or the conversion fails. No ANSI code page
// gives more units than bytes, so `length` units always hold the result.
bool AnsiToWideAtMost(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                      size_t capacity, size_t& units);
