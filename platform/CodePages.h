// Conversions between UTF-16 and the host's ANSI code pages. On Windows: the thread's code page
// (CP_THREAD_ACP) and the system's (CP_ACP). Elsewhere both are the process locale's character set.
#pragma once

#include <string>

#include "platform/WideText.h"

enum class CodePage { Thread, System };

// Converts bytes to UTF-16. A conversion that fails gives false and leaves `out` empty.
bool AnsiToWide(CodePage page, const char* bytes, size_t length, WideString& out);

// The same conversion in two steps, for storage the caller sizes: the number of UTF-16 units the
// bytes convert to, then the conversion into exactly that many units. False when it fails, and
// then `out` may hold part of the text.
bool AnsiToWideLength(CodePage page, const char* bytes, size_t length, size_t& units);
bool AnsiToWideInto(CodePage page, const char* bytes, size_t length, WCHAR* out, size_t units);

// Converts UTF-16 units to bytes; characters the code page lacks become its default character.
bool WideToAnsi(CodePage page, const WCHAR* text, size_t length, std::string& out);

// The same conversion in two steps, for storage the caller sizes: the number of bytes, then the
// conversion into exactly that many bytes (no terminator is written). False when it fails, and
// then `out` may hold part of the text.
bool WideToAnsiLength(CodePage page, const WCHAR* text, size_t length, size_t& bytes);
bool WideToAnsiInto(CodePage page, const WCHAR* text, size_t length, char* out, size_t bytes);

// Converts UTF-16 text that ends at its first 0 unit, or after `bound` units, in one pass into at
// most `capacity` bytes: true with the text's length in `units` and the bytes written in `bytes`
// (no terminator). False when the result would not fit, the conversion fails, or the code page
// has no one-pass form here: then `units` and `bytes` tell how far it got, a whole number of
// characters (maybe none), and the caller measures the rest of the text and converts it in two
// steps, which tell those cases apart.
bool WideToAnsiUntilZero(CodePage page, const WCHAR* text, size_t bound, char* out, size_t capacity,
                         size_t& units, size_t& bytes);

// Converts bytes to UTF-16 in one pass into at most `capacity` units: true with the number
// written in `units`. False when they would not fit or the conversion fails. No ANSI code page
// gives more units than bytes, so `length` units always hold the result.
bool AnsiToWideAtMost(CodePage page, const char* bytes, size_t length, WCHAR* out, size_t capacity,
                      size_t& units);
