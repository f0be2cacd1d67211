// BSTRs and wide texts for the tests.
#pragma once

#include <string>

#include "platform/OleAutomation.h"
#include "platform/WideText.h"

inline WideString Wide(const std::string& ascii) {
  WideString text;
  // The step through unsigned char prevents sign extension: where char is signed, 0xE9 would
  // otherwise become 0xFFE9.
  for (char c : ascii)
    text.push_back(static_cast<WCHAR>(static_cast<unsigned char>(c)));
  return text;
}

inline std::string Narrow(const WCHAR* text) {
  std::string ascii;
  // A null text gives an empty string, and each unit keeps its low 8 bits.
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i)
    ascii.push_back(static_cast<char>(text[i]));
  return ascii;
}

// An owned BSTR.
class Bstr {
 public:
  explicit Bstr(const std::string& ascii) : text_(SysAllocString(Wide(ascii).c_str())) {}
  Bstr() : text_(nullptr) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // For a callee that fills in a string, which the destructor then frees, so use it on an empty
  // Bstr.
  BSTR* operator&() { return &text_; }
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};
