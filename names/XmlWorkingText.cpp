/*
 * Carries a document from BSTR to ANSI text and back around one codec operation. Load decides what
 * buffer_ points at, and ToBstr converts whatever text stands there afterwards.
 */
#include "names/XmlWorkingText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/CodePages.h"

bool XmlWorkingText::Load(BSTR document, Use use) {
  if (!WideToAnsi(CodePage::Thread, document, WideLength(document), converted_)) return false;
  loadedLength_ = converted_.size();
  if (use == Use::Reading) {
    buffer_.text = converted_.data();
    return true;
  }
  // Not zero-filled: the codec reads only up to the terminator and writes only what fits.
  const size_t room = std::max(loadedLength_, static_cast<size_t>(kXmlDocumentCapacity)) + 1;
  // A 100-character document gets 524,289 bytes, one of 600,000 characters gets 600,001.
  storage_ = std::make_unique_for_overwrite<char[]>(room);
  memcpy(storage_.get(), converted_.data(), loadedLength_);
  storage_[loadedLength_] = 0;
  buffer_.text = storage_.get();
  // buffer_ already points into storage_, so the converted copy can go.
  converted_ = std::string();
  return true;
}

BSTR XmlWorkingText::ToBstr() const {
  WideString wide;
  // Measured afresh because appends move the terminator past loadedLength_.
  if (buffer_.text == nullptr ||
      !AnsiToWide(CodePage::Thread, buffer_.text, strlen(buffer_.text), wide) ||
      wide.size() > std::numeric_limits<UINT>::max()) {
    return nullptr;
  }
  BSTR result = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (result == nullptr) throw std::bad_alloc();
  return result;
}

bool ToThreadAnsi(const WCHAR* text, std::string& ansi) {
  return WideToAnsi(CodePage::Thread, text, WideLength(text), ansi);
}
