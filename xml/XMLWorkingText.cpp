#include "xml/XMLWorkingText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/CodePages.h"
#include "platform/OleAllocation.h"

bool XMLWorkingText::Load(BSTR document) {
  if (!WideToAnsi(CodePage::Thread, document, WideLength(document), text_)) return false;
  loadedLength_ = text_.size();
  buffer_.text = text_.data();
  return true;
}

bool XMLWorkingText::LoadForAppend(BSTR document, uint64_t fieldSize) {
  if (!Load(document)) return false;
  RoomForField(fieldSize);
  return true;
}

void XMLWorkingText::AdoptForAppend(std::string text, uint64_t fieldSize) {
  text_ = std::move(text);
  text_.resize(strlen(text_.c_str()));
  loadedLength_ = text_.size();
  RoomForField(fieldSize);
}

void XMLWorkingText::RoomForField(uint64_t fieldSize) {
  // Room for what the append can write, never past the capacity: the pieces of the field that
  // fit, each followed by the terminator. Zero-filled, so the text stays terminated where it is.
  const uint64_t capacity = static_cast<uint64_t>(kXMLDocumentCapacity);
  const uint64_t end =
      loadedLength_ >= capacity ? loadedLength_ : std::min(capacity, loadedLength_ + fieldSize);
  text_.resize(static_cast<size_t>(end));
  buffer_.text = text_.data();
  buffer_.storage = text_.size() + 1;
}

BSTR XMLWorkingText::ToBstr() const {
  // Converted straight into the new BSTR: no copy of the whole text in between.
  if (buffer_.text == nullptr) return nullptr;
  const size_t length = strlen(buffer_.text);
  size_t units = 0;
  if (!AnsiToWideLength(CodePage::Thread, buffer_.text, length, units) ||
      units > std::numeric_limits<UINT>::max()) {
    return nullptr;
  }
  BSTR result = AllocateBstrLen(nullptr, static_cast<UINT>(units));
  if (result == nullptr) throw std::bad_alloc();
  if (!AnsiToWideInto(CodePage::Thread, buffer_.text, length, result, units)) {
    SysFreeString(result);
    return nullptr;
  }
  return result;
}

uint64_t XML_FieldSize(size_t tagLength, uint64_t valueSize) {
  // "<" tag ">" value "</" tag ">" CR LF
  return 2 * static_cast<uint64_t>(tagLength) + 7 + valueSize;
}

bool XML_ToThreadAnsi(const WCHAR* text, std::string& ansi) {
  return WideToAnsi(CodePage::Thread, text, WideLength(text), ansi);
}
