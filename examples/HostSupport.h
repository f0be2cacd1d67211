// What the example host programs share: numbers from the command line, the last error of a
// machine number, an owned BSTR of ASCII text, and a progress bar on the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ORVEXDLL.h"

// A decimal number of at most `limit`; false for anything else.
inline bool ParseUnsigned(const char* text, uint32_t limit, uint32_t* value) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (*text == 0 || *end != 0 || v > limit) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

inline uint32_t LastError(uint32_t machine) {
  uint32_t code = 0;
  _GetLastError(machine, &code);
  return code;
}

// A BSTR the program owns: made from ASCII text, or filled in by the library.
class HostText {
 public:
  explicit HostText(const char* ascii) {
    std::basic_string<WCHAR> wide;
    for (const char* p = ascii; *p != 0; ++p)
      wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*p)));
    text_ = SysAllocString(wide.c_str());
  }
  HostText() = default;
  ~HostText() { SysFreeString(text_); }
  HostText(const HostText&) = delete;
  HostText& operator=(const HostText&) = delete;
  BSTR* Address() { return &text_; }
  // The text for printing: characters outside ASCII as '?'.
  std::string Printable() const {
    std::string out;
    for (UINT i = 0; text_ != nullptr && i < SysStringLen(text_); ++i)
      out.push_back(text_[i] >= 0x20 && text_[i] < 0x7F ? static_cast<char>(text_[i]) : '?');
    return out;
  }

 private:
  BSTR text_ = nullptr;
};

// Draws "[#####.....]  50%  8000/16000 bytes" on the terminal, ending the line when done.
inline void DrawProgress(uint32_t done, uint32_t total, const char* unit) {
  constexpr int kWidth = 40;
  if (total == 0) return;
  const int filled = static_cast<int>(static_cast<uint64_t>(done) * kWidth / total);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i)
    bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  std::fprintf(stderr, "\r[%s] %3u%%  %u/%u %s", bar,
               static_cast<unsigned>(static_cast<uint64_t>(done) * 100 / total), done, total, unit);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}
