// A host's document as the ANSI working text of one codec operation: converted from its UTF-16
// BSTR with the thread's code page, and back into a new BSTR after an append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CodePages.h"
#include "platform/OleAutomation.h"
#include "xml/XMLTextBuffer.h"

class XMLWorkingText {
 public:
  XMLWorkingText() = default;
  XMLWorkingText(const XMLWorkingText&) = delete;
  XMLWorkingText& operator=(const XMLWorkingText&) = delete;

  // Converts the document up to its first 0 unit, for reading. The document must be a BSTR (a
  // null one is the empty document): its prefix bounds the scan for that unit. False when the
  // conversion fails. The page is the thread's, or one looked up for this and other conversions.
  bool Load(BSTR document, ConversionPage page = CodePage::Thread);
  // As Load, for an append of one field of at most `fieldSize` characters: the storage holds the
  // text and as much of that field as the capacity lets it reach.
  bool LoadForAppend(BSTR document, uint64_t fieldSize, ConversionPage page = CodePage::Thread);
  // Takes ANSI text as it stands (a terminal's answer, up to its first NUL) for an append of one
  // field of at most `fieldSize` characters, as LoadForAppend.
  void AdoptForAppend(const std::string& text, uint64_t fieldSize);

  XMLTextBuffer& Buffer() { return buffer_; }
  // The text's length as loaded, in characters.
  size_t LoadedLength() const { return loadedLength_; }
  // The text as loaded, up to its first NUL: what the codec's readers see in the buffer, with
  // its length known. An append makes it stale.
  std::string_view Text() const { return {buffer_.text, textLength_}; }

  // The text as it now stands, converted back: a new BSTR that the host owns. Null when the
  // conversion fails; an allocation that fails throws std::bad_alloc.
  BSTR ToBstr(ConversionPage page = CodePage::Thread) const;

 private:
  // Converts the document into storage that holds the text, for an append the room the field
  // may take, and the terminator. None of it is filled beforehand: the conversion writes the
  // text, and the codec writes a terminator after every piece it adds.
  bool Convert(BSTR document, uint64_t fieldSize, bool forAppend, ConversionPage page);
  // Storage of `bytes` bytes, the inline buffer or a new heap block, that starts with the `kept`
  // bytes at `keep` (which may be storage of this text); the rest is left unfilled.
  char* Reserve(size_t bytes, const char* keep, size_t kept);

  // Short documents are held here, longer ones on the heap.
  static constexpr size_t kInlineBytes = 512;
  char inline_[kInlineBytes];
  std::unique_ptr<char[]> heap_;
  XMLTextBuffer buffer_{nullptr, kXMLDocumentCapacity};
  size_t loadedLength_ = 0;
  size_t textLength_ = 0;
};

// A tag as ANSI text of the thread's code page (or of one looked up for this and other
// conversions) for one codec operation: a short one converted in one pass into storage of its own,
// a longer one, or one of a code page without that pass, into a string. The text ends at its first
// NUL, as the codec sees a tag.
class XMLAnsiTag {
 public:
  XMLAnsiTag() = default;
  XMLAnsiTag(const XMLAnsiTag&) = delete;
  XMLAnsiTag& operator=(const XMLAnsiTag&) = delete;

  // False when the conversion fails.
  bool Load(const WCHAR* tag, ConversionPage page);
  // The text, also terminated by a NUL.
  std::string_view View() const { return view_; }

 private:
  bool Keep(size_t bytes);

  static constexpr size_t kInlineBytes = 64;
  char inline_[kInlineBytes];
  std::string long_;
  std::string_view view_;
};

// The largest field that an append writes: both tags with CR LF and a value of at most
// `valueSize` characters.
uint64_t XML_FieldSize(size_t tagLength, uint64_t valueSize);

// A tag or value text converted with the thread's code page (or one looked up for this and other
// conversions); false when the conversion fails.
bool XML_ToThreadAnsi(const WCHAR* text, std::string& ansi, ConversionPage page = CodePage::Thread);
