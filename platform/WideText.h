// Text in the 16-bit UTF-16 code unit that crosses the host boundary (WCHAR, from the public
// header): literals of it, strings and lengths.
#pragma once

#include <cstddef>
#include <string>

#include "ORVEXDLL.h"

#if defined(_WIN32)
#define ORVEX_W(text) L##text
#else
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
