/*
 * Converts text between the ANSI code pages and UTF-16 through the Windows API. Some functions
 * fill a string, measuring first and converting second; the Length and Into pairs split those two
 * steps for a caller's own buffer; the rest convert in a single pass into whatever room the caller
 * has. Empty input is answered without asking the system.
 */
#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/CodePages.h"
#include "platform/TextRuns.h"

namespace {
UINT PageId(const ConversionPage& page) {
  return page.page == CodePage::Thread ? CP_THREAD_ACP : CP_ACP;
}
}  // namespace

// The system resolves CP_THREAD_ACP and CP_ACP in each call: there is nothing to look up before,
// and every text goes to the system.
ConversionPage LookUpCodePage(CodePage page) {
  ConversionPage found(page);
  found.known = true;
  return found;
}

// The string is emptied first, so a failure leaves no old text in it, and the input must not point
// into it.
bool AnsiToWide(ConversionPage page, const char* bytes, size_t length, WideString& out) {
  out.clear();
  if (length == 0) return true;
  // The system takes an int: a length of 4294967295 would turn into -1, which means "read up to
  // the terminator".
  if (bytes == nullptr || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int n = static_cast<int>(length);
  const int units = MultiByteToWideChar(PageId(page), 0, bytes, n, nullptr, 0);
  if (units <= 0) return false;
  out.resize(static_cast<size_t>(units));
  // A count other than the measured one is a failure, and the string, already resized, is emptied
  // again.
  if (MultiByteToWideChar(PageId(page), 0, bytes, n, out.data(), units) != units) {
    out.clear();
    return false;
  }
  return true;
}

bool WideToAnsi(ConversionPage page, const WCHAR* text, size_t length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  if (text == nullptr || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int n = static_cast<int>(length);
  // With no flags and no default character given, a unit the page cannot express is replaced by
  // the system's default, so lossy text still returns true.
  const int bytes = WideCharToMultiByte(PageId(page), 0, text, n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out.resize(static_cast<size_t>(bytes));
  if (WideCharToMultiByte(PageId(page), 0, text, n, out.data(), bytes, nullptr, nullptr) != bytes) {
    out.clear();
    return false;
  }
  return true;
}

bool WideToAnsiLength(ConversionPage page, const WCHAR* text, size_t length, size_t& bytes) {
  bytes = 0;
  if (length == 0) return true;
  if (text == nullptr || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int n = WideCharToMultiByte(PageId(page), 0, text, static_cast<int>(length), nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return false;
  bytes = static_cast<size_t>(n);
  return true;
}

// The size must be exactly what WideToAnsiLength gives for the same text and page; a larger one
// fails too.
bool WideToAnsiInto(ConversionPage page, const WCHAR* text, size_t length, char* out,
                    size_t bytes) {
  if (length == 0) return bytes == 0;
  if (text == nullptr || out == nullptr ||
      length > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      bytes > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  // With a size of 0 the system only measures and returns a positive count, which differs from 0,
  // so the result is false.
  const int n = WideCharToMultiByte(PageId(page), 0, text, static_cast<int>(length), out,
                                    static_cast<int>(bytes), nullptr, nullptr);
  return n >= 0 && static_cast<size_t>(n) == bytes;
}

bool AnsiToWideLength(ConversionPage page, const char* bytes, size_t length, size_t& units) {
  units = 0;
  if (length == 0) return true;
  if (bytes == nullptr || length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int n = MultiByteToWideChar(PageId(page), 0, bytes, static_cast<int>(length), nullptr, 0);
  if (n <= 0) return false;
  units = static_cast<size_t>(n);
  return true;
}

// The size must be exact here as well: three single-byte characters give 3 units, so a size of 4
// returns false although the text was written.
bool AnsiToWideInto(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                    size_t units) {
  if (length == 0) return units == 0;
  if (bytes == nullptr || out == nullptr ||
      length > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      units > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int n = MultiByteToWideChar(PageId(page), 0, bytes, static_cast<int>(length), out,
                                    static_cast<int>(units));
  return n >= 0 && static_cast<size_t>(n) == units;
}

// Both counts stay 0 on failure, and the output may then hold part of a result. No terminator is
// added.
bool WideToAnsiUntilZero(ConversionPage page, const WCHAR* text, size_t bound, char* out,
                         size_t capacity, size_t& units, size_t& bytes) {
  units = 0;
  bytes = 0;
  if (bound == 0) return true;
  if (text == nullptr || (out == nullptr && capacity != 0)) return false;
  const size_t length = NonzeroUnitRun(text, bound);
  // Tested before the room, so an empty text succeeds even with a capacity of 0.
  if (length == 0) return true;
  if (length > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  const int room = static_cast<int>(std::min<size_t>(capacity, std::numeric_limits<int>::max()));
  // A room of 0 would make the system measure instead of write, and its positive count would pass
  // for a success.
  if (room == 0) return false;
  // A result longer than the room fails with ERROR_INSUFFICIENT_BUFFER.
  const int n = WideCharToMultiByte(PageId(page), 0, text, static_cast<int>(length), out, room,
                                    nullptr, nullptr);
  if (n <= 0) return false;
  units = length;
  bytes = static_cast<size_t>(n);
  return true;
}

// Saves the measuring pass: the capacity is only an upper limit, and the units written are
// reported. Three single-byte characters fit a capacity of 8 and give 3, but fail with 2.
bool AnsiToWideAtMost(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                      size_t capacity, size_t& units) {
  units = 0;
  if (length == 0) return true;
  // Every byte gives a unit or is part of one.
  if (capacity == 0) return false;
  if (bytes == nullptr || out == nullptr ||
      length > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  const int room = static_cast<int>(std::min<size_t>(capacity, std::numeric_limits<int>::max()));
  if (room == 0) return false;
  const int n = MultiByteToWideChar(PageId(page), 0, bytes, static_cast<int>(length), out, room);
  if (n <= 0) return false;
  units = static_cast<size_t>(n);
  return true;
}
