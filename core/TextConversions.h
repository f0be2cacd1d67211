// Small text conversions shared by the exports.
#pragma once

#include <cstdint>

#include "platform/WideText.h"

// True for a null or empty text, or one made of U+0020 characters only.
bool IsBlankText(const WCHAR* text);

// Dotted IPv4 text to a u32 with the first group in the top byte. Any non-digit separates
// groups, a missing group is 0, a fifth is ignored, and groups carry into higher ones without a
// range check. A null text gives 0.
uint32_t ParseIpAddress(const char* text);

// Strict dotted IPv4 text: four decimal groups of 0 to 255 separated by dots, with spaces or tabs
// allowed before and after. True with the address (first group in the top byte); false for any
// other text, a null one included.
bool ParseDottedAddress(const char* text, uint32_t& address);

// A fixed-width ANSI field from a terminal (system code page) as wide text: it ends at the first
// NUL, and trailing white space is removed. A failed conversion or a negative length gives "".
WideString AnsiFieldToText(const uint8_t* field, int32_t length);

// The white-space test of the C library's wide classification.
bool IsWideSpace(WCHAR c);
