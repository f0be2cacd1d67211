// The 16-bit UTF-16 code unit that text crosses the host boundary in, and literals of it.
#pragma once

#include <cstddef>
#include <string>

#if defined(_WIN32)
#include <wchar.h>
typedef wchar_t WCHAR;
#define ORVEX_W(text) L##text
#else
typedef char16_t WCHAR;
#define ORVEX_W(text) u##text
#endif

using WideString = std::basic_string<WCHAR>;

// Length of a NUL-terminated wide text; a null text has length 0.
inline size_t WideLength(const WCHAR* text) {
  if (text == nullptr) return 0;
  size_t n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}
