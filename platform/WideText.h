// Text in the 16-bit UTF-16 code unit that crosses the host boundary (WCHAR, from the public
// header): literals of it, strings and lengths.
#pragma once

#include <cstddef>
#include <string>

#include "ORVEXDLL.h"
#include "platform/TextRuns.h"

#if defined(_WIN32)
#define ORVEX_W(text) L##text
#else
#define ORVEX_W(text) u##text
#endif

using WideString = std::basic_string<WCHAR>;

// Length of a NUL-terminated wide text; a null text has length 0. Nothing bounds the text, so
// this reads one unit at a time and never a unit past the terminator: for short texts (tags,
// names, values). A BSTR's text is measured by BstrTextLength.
inline size_t WideLength(const WCHAR* text) {
  if (text == nullptr) return 0;
  size_t n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

// The units of a BSTR that its prefix covers (a null BSTR has none): its bytes, a last odd byte
// forming a unit with the terminator's first byte. The BSTR's storage holds them and a 0 unit
// after them, so its text, which ends at its first 0 unit, lies within them. Only for arguments
// that are BSTRs by the rules of the call, never for plain wide texts, which have no prefix.
inline size_t BstrUnits(BSTR text) {
  if (text == nullptr) return 0;
  const UINT bytes = SysStringByteLen(text);
  return bytes / 2 + (bytes & 1);
}

// The length of a BSTR's text: the units before its first 0 unit, found within BstrUnits.
inline size_t BstrTextLength(BSTR text) {
  return NonzeroUnitRun(text, BstrUnits(text));
}
