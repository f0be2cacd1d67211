// Conversions between UTF-16 and the host's ANSI code pages. On Windows: the thread's code page
// (CP_THREAD_ACP) and the system's (CP_ACP). Elsewhere both are the process locale's character set.
#pragma once

#include <string>

#include "platform/WideText.h"

enum class CodePage { Thread, System };

// Converts bytes to UTF-16. A conversion that fails gives false and leaves `out` empty.
bool AnsiToWide(CodePage page, const char* bytes, size_t length, WideString& out);

// The same conversion in two steps, for storage the caller sizes: the number of UTF-16 units the
// bytes convert to, then the conversion into exactly that many units. False when it fails.
bool AnsiToWideLength(CodePage page, const char* bytes, size_t length, size_t& units);
bool AnsiToWideInto(CodePage page, const char* bytes, size_t length, WCHAR* out, size_t units);

// Converts UTF-16 units to bytes; characters the code page lacks become its default character.
bool WideToAnsi(CodePage page, const WCHAR* text, size_t length, std::string& out);
