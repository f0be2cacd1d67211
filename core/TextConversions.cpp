/*
 * Turns host and terminal text into the forms the exports work with: IPv4 addresses as numbers,
 * and fixed-width fields as trimmed wide text. Of the two address parsers, one accepts anything
 * and the other refuses whatever is not exactly four groups. The functions keep no state between
 * calls.
 */
#include "core/TextConversions.h"

#include <string>

#include "platform/CodePages.h"

bool IsBlankText(const WCHAR* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text) {
    if (*text != 0x20) return false;
  }
  return true;
}

uint32_t ParseIpAddress(const char* text) {
  if (text == nullptr) return 0;
  uint32_t value = 0;
  const char* p = text;
  bool ended = false;
  // "192.168" gives 0xC0A80000: the NUL after the second group ends the loop and the lower bytes
  // stay 0.
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (ended) break;
    uint32_t group = 0;
    while (*p >= '0' && *p <= '9') {
      group = group * 10 + static_cast<uint32_t>(*p - '0');
      ++p;
    }
    // The character after the digits is skipped, whatever it is; a NUL ends the parse.
    if (*p == 0) {
      ended = true;
    } else {
      ++p;
    }
    value += group << shift;
  }
  return value;
}

bool ParseDottedAddress(const char* text, uint32_t& address) {
  if (text == nullptr) return false;
  const char* p = text;
  auto skipSpaces = [&p] {
    while (*p == ' ' || *p == '\t')
      ++p;
  };
  skipSpaces();
  uint32_t value = 0;
  for (int group = 0; group < 4; ++group) {
    if (group > 0 && *p++ != '.') return false;
    if (*p < '0' || *p > '9') return false;
    uint32_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      number = number * 10 + static_cast<uint32_t>(*p - '0');
      // Testing after each digit keeps number below 2560, so long digit runs cannot overflow it.
      if (number > 255) return false;
    }
    value = (value << 8) | number;
  }
  skipSpaces();
  if (*p != 0) return false;
  // Stored only after the whole text has passed, so a refusal leaves the caller's value unchanged.
  address = value;
  return true;
}

bool IsWideSpace(WCHAR c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

WideString AnsiFieldToText(const uint8_t* field, int32_t length) {
  if (field == nullptr || length <= 0) return {};
  size_t k = 0;
  // The length is tested first, so a field without a NUL is not read past its end.
  while (k < static_cast<size_t>(length) && field[k] != 0)
    ++k;
  WideString text;
  if (!AnsiToWide(CodePage::System, reinterpret_cast<const char*>(field), k, text)) return {};
  if (text.size() > static_cast<size_t>(length)) text.resize(static_cast<size_t>(length));
  while (!text.empty() && IsWideSpace(text.back()))
    text.pop_back();
  return text;
}
