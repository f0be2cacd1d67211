// Runs of text measured, narrowed and widened many units at a time: the scans under the length of
// a BSTR's text and under the code-page conversions. Each reads only the units or bytes it is
// given, and gives what a plain loop of one unit at a time gives. Those that copy a run may also
// write past it, within the `length` places that `out` must have; what lies past the run there
// is the caller's to overwrite.
#pragma once

#include <cstddef>

#include "ORVEXDLL.h"

// The number of units before the first 0 unit among text[0..bound), or bound when there is none.
size_t NonzeroUnitRun(const WCHAR* text, size_t bound);

// The number of leading units below 0x80.
size_t AsciiUnitRun(const WCHAR* text, size_t length);
// Copies the leading units below 0x80 to out as bytes: their number. The Nonzero form also stops
// at the first 0 unit, which it does not copy.
size_t NarrowAsciiRun(const WCHAR* text, size_t length, char* out);
size_t NarrowNonzeroAsciiRun(const WCHAR* text, size_t length, char* out);
// Each unit below 0x100 as the byte of its value, every other unit as '?'. The Nonzero form stops
// at the first 0 unit, which it does not copy, and gives the number of units copied.
void NarrowLatin1(const WCHAR* text, size_t length, char* out);
size_t NarrowNonzeroLatin1(const WCHAR* text, size_t length, char* out);

// The number of leading bytes below 0x80.
size_t AsciiByteRun(const char* bytes, size_t length);
// Copies the leading bytes below 0x80 to out as units: their number.
size_t WidenAsciiRun(const char* bytes, size_t length, WCHAR* out);
// Each byte as the unit of its value.
void WidenBytes(const char* bytes, size_t length, WCHAR* out);
