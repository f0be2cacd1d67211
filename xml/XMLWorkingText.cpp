#include "xml/XMLWorkingText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/CodePages.h"
#include "platform/OleAllocation.h"
#include "platform/WideText.h"

bool XMLWorkingText::Load(BSTR document, ConversionPage page) {
  return Convert(document, 0, false, page);
}

bool XMLWorkingText::LoadForAppend(BSTR document, uint64_t fieldSize, ConversionPage page) {
  return Convert(document, fieldSize, true, page);
}

namespace {

// The end of the storage an append may write to for a text of `length` characters: the pieces
// of the field that fit, never past the capacity; a text at or past the capacity gets no room.
uint64_t AppendEnd(uint64_t length, uint64_t fieldSize) {
  const uint64_t capacity = static_cast<uint64_t>(kXMLDocumentCapacity);
  return length >= capacity ? length : std::min(capacity, length + fieldSize);
}

// The number of the `length` bytes before the first NUL among them.
size_t BytesBeforeNul(const char* bytes, size_t length) {
  const void* nul = std::memchr(bytes, 0, length);
  return nul == nullptr ? length : static_cast<size_t>(static_cast<const char*>(nul) - bytes);
}

}  // namespace

char* XMLWorkingText::Reserve(size_t bytes, const char* keep, size_t kept) {
  if (bytes <= kInlineBytes) {
    if (kept != 0 && keep != inline_) std::memcpy(inline_, keep, kept);
    return inline_;
  }
  auto block = std::make_unique_for_overwrite<char[]>(bytes);
  if (kept != 0) std::memcpy(block.get(), keep, kept);
  heap_ = std::move(block);
  return heap_.get();
}

bool XMLWorkingText::Convert(BSTR document, uint64_t fieldSize, bool forAppend,
                             ConversionPage page) {
  // One pass into storage for a byte a unit the prefix covers, and the room, up to the first 0
  // unit: enough for single-byte code pages and ASCII text. Where the pass stops short (a text
  // that takes more bytes, a code page without it), the rest of the text is measured and
  // converted behind what it gave, in storage of the whole's size.
  const size_t bound = BstrUnits(document);
  const auto end = [&](size_t length) {
    return static_cast<size_t>(forAppend ? AppendEnd(length, fieldSize) : length);
  };
  // A quarter more, untouched unless used, lets text with some characters of several bytes
  // through the one pass too.
  const size_t room = bound + bound / 4;
  char* text = Reserve(end(room) + 1, nullptr, 0);
  // A page that keeps ASCII as it is gets the text's ASCII start narrowed here, the rest in its
  // own pass. That pass gives no NUL (CodePages.h); what the two steps give is measured.
  const size_t ascii = page.asciiAsIs ? NarrowNonzeroAsciiRun(document, bound, text) : 0;
  size_t units = 0;
  size_t length = 0;
  size_t textLength = 0;
  if (ascii == bound || document[ascii] == 0) {
    length = ascii;
    textLength = length;
  } else if (WideToAnsiUntilZero(page, document + ascii, bound - ascii, text + ascii, room - ascii,
                                 units, length)) {
    length += ascii;
    textLength = length;
  } else {
    units += ascii;
    length += ascii;
    const WCHAR* rest = document + units;
    const size_t restUnits = NonzeroUnitRun(rest, bound - units);
    size_t restBytes = 0;
    if (!WideToAnsiLength(page, rest, restUnits, restBytes)) return false;
    text = Reserve(end(length + restBytes) + 1, text, length);
    if (!WideToAnsiInto(page, rest, restUnits, text + length, restBytes)) return false;
    textLength = length + BytesBeforeNul(text + length, restBytes);
    length += restBytes;
  }
  text[length] = 0;
  loadedLength_ = length;
  textLength_ = textLength;
  buffer_.text = text;
  buffer_.storage = forAppend ? end(length) + 1 : 0;
  return true;
}

void XMLWorkingText::AdoptForAppend(const std::string& text, uint64_t fieldSize) {
  const size_t length = std::strlen(text.c_str());
  const auto bytes = static_cast<size_t>(AppendEnd(length, fieldSize)) + 1;
  char* storage = Reserve(bytes, text.data(), length);
  storage[length] = 0;
  loadedLength_ = length;
  textLength_ = length;
  buffer_.text = storage;
  buffer_.storage = bytes;
}

BSTR XMLWorkingText::ToBstr(ConversionPage page) const {
  if (buffer_.text == nullptr) return nullptr;
  const size_t length = strlen(buffer_.text);
  if (length > std::numeric_limits<UINT>::max()) return nullptr;
  // A short text in one pass on the stack (no code page gives more units than bytes); a longer
  // one converted straight into the new BSTR, sized first.
  if (length <= kInlineBytes) {
    WCHAR wide[kInlineBytes];
    size_t units = 0;
    if (!AnsiToWideAtMost(page, buffer_.text, length, wide, length, units)) {
      return nullptr;
    }
    BSTR result = AllocateBstrLen(wide, static_cast<UINT>(units));
    if (result == nullptr) throw std::bad_alloc();
    return result;
  }
  size_t units = 0;
  if (!AnsiToWideLength(page, buffer_.text, length, units) ||
      units > std::numeric_limits<UINT>::max()) {
    return nullptr;
  }
  BSTR result = AllocateBstrLen(nullptr, static_cast<UINT>(units));
  if (result == nullptr) throw std::bad_alloc();
  if (!AnsiToWideInto(page, buffer_.text, length, result, units)) {
    SysFreeString(result);
    return nullptr;
  }
  return result;
}

uint64_t XML_FieldSize(size_t tagLength, uint64_t valueSize) {
  // "<" tag ">" value "</" tag ">" CR LF
  return 2 * static_cast<uint64_t>(tagLength) + 7 + valueSize;
}

bool XML_ToThreadAnsi(const WCHAR* text, std::string& ansi, ConversionPage page) {
  return WideToAnsi(page, text, WideLength(text), ansi);
}

bool XMLAnsiTag::Load(const WCHAR* tag, ConversionPage page) {
  // An ASCII tag of a page that keeps ASCII as it is: narrowed here, in the one look at its units.
  if (page.asciiAsIs) {
    const size_t n = NarrowTerminatedAscii(tag, inline_, kInlineBytes - 1);
    if (n < kInlineBytes - 1 && tag[n] == 0) return Keep(n);
  }
  const size_t length = WideLength(tag);
  size_t units = 0;
  size_t bytes = 0;
  // The one pass gives no NUL (CodePages.h).
  if (WideToAnsiUntilZero(page, tag, length, inline_, kInlineBytes - 1, units, bytes)) {
    return Keep(bytes);
  }
  if (!WideToAnsi(page, tag, length, long_)) return false;
  view_ = {long_.c_str(), BytesBeforeNul(long_.data(), long_.size())};
  return true;
}

bool XMLAnsiTag::Keep(size_t bytes) {
  inline_[bytes] = 0;
  view_ = {inline_, bytes};
  return true;
}
