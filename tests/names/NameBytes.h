// What the name blocks and records of the tests should hold, built field by field at the byte
// offsets of their layouts, with the glyph-library stand-in's coding (standins/LETTRAST/
// GlyphCoding.h) for the glyph areas and the coded name fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OleAutomation.h"
#include "platform/WideText.h"
#include "standins/LETTRAST/GlyphCoding.h"

// A UTF-16 literal (u"...") as the platform's wide text.
inline WideString W(std::u16string_view text) {
  return WideString(text.begin(), text.end());
}

// An owned BSTR of a wide text; null for a null text.
class WideBstr {
 public:
  explicit WideBstr(const WideString& text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  WideBstr() : text_(nullptr) {}
  ~WideBstr() { SysFreeString(text_); }
  WideBstr(const WideBstr&) = delete;
  WideBstr& operator=(const WideBstr&) = delete;
  BSTR* operator&() { return &text_; }
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// A host's document: the BSTR that the last call left in it, and every BSTR it held before, each
// freed once at the end (the library never frees the one it replaces).
class HostDocument {
 public:
  explicit HostDocument(const std::string& ascii) {
    const WideString text(ascii.begin(), ascii.end());
    pointer_ = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  HostDocument() = default;
  ~HostDocument() {
    Own();
    for (BSTR text : owned_)
      SysFreeString(text);
  }
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;

  BSTR* operator&() {
    Own();
    return &pointer_;
  }
  BSTR get() {
    Own();
    return pointer_;
  }
  // The document's text, which the tests keep to ASCII.
  std::string text() {
    std::string ascii;
    for (const WCHAR* p = get(); p != nullptr && *p != 0; ++p)
      ascii.push_back(static_cast<char>(*p));
    return ascii;
  }

 private:
  void Own() {
    if (pointer_ != nullptr && std::find(owned_.begin(), owned_.end(), pointer_) == owned_.end()) {
      owned_.push_back(pointer_);
    }
  }
  BSTR pointer_ = nullptr;
  std::vector<BSTR> owned_;
};

class NameBytes {
 public:
  explicit NameBytes(size_t size) : bytes_(size, 0) {}

  NameBytes& U16At(size_t at, uint32_t v) {
    bytes_.at(at) = static_cast<uint8_t>(v);
    bytes_.at(at + 1) = static_cast<uint8_t>(v >> 8);
    return *this;
  }
  NameBytes& U32At(size_t at, uint32_t v) { return U16At(at, v).U16At(at + 2, v >> 16); }
  // The name's units, at most n.
  NameBytes& UnitsAt(size_t at, const WideString& name, size_t n) {
    for (size_t i = 0; i < name.size() && i < n; ++i)
      U16At(at + 2 * i, name[i]);
    return *this;
  }
  // A glyph area of `size` bytes and `cells` cells.
  NameBytes& GlyphAt(size_t at, size_t size, int32_t cells, const WideString& name) {
    const size_t share = size / static_cast<size_t>(cells);
    for (size_t i = 0; i < name.size() && i < static_cast<size_t>(cells); ++i)
      glyph_coding::WriteCell(&bytes_.at(at + i * share), share, static_cast<uint16_t>(name[i]));
    return *this;
  }
  // An info area of `size` bytes: the units that fit, of the first `cells` characters.
  NameBytes& InfoAt(size_t at, size_t size, int32_t cells, const WideString& name) {
    for (size_t i = 0; i < name.size() && i < static_cast<size_t>(cells) && 2 * i + 1 < size; ++i)
      U16At(at + 2 * i, name[i]);
    return *this;
  }
  // Info words 1 and 2: the characters drawn and the sum of their units.
  NameBytes& Word1At(size_t at, int32_t cells, const WideString& name) {
    return U32At(at, static_cast<uint32_t>(std::min(name.size(), static_cast<size_t>(cells))));
  }
  NameBytes& Word2At(size_t at, int32_t cells, const WideString& name) {
    uint32_t sum = 0;
    for (size_t i = 0; i < name.size() && i < static_cast<size_t>(cells); ++i)
      sum += name[i];
    return U32At(at, sum);
  }
  NameBytes& CodedFieldAt(size_t at, size_t units, const WideString& name) {
    std::vector<uint16_t> text(name.begin(), name.end());
    if (text.size() > units) text.resize(units);
    glyph_coding::WriteNameField(&bytes_.at(at), text, units);
    return *this;
  }

  operator std::vector<uint8_t>() const { return bytes_; }
  const std::vector<uint8_t>& get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Upper-case hexadecimal digits of bytes, as a binary field holds them.
inline std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}
