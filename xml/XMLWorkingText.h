// A host's document as the ANSI working text of one codec operation: converted from its UTF-16
// BSTR with the thread's code page, and back into a new BSTR after an append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/OleAutomation.h"
#include "xml/XMLTextBuffer.h"

class XMLWorkingText {
 public:
  // Converts the document up to its first 0 unit (a null BSTR is the empty document), for
  // reading. False when the conversion fails.
  bool Load(BSTR document);
  // As Load, for an append of one field of at most `fieldSize` characters: the storage holds the
  // text and as much of that field as the capacity lets it reach.
  bool LoadForAppend(BSTR document, uint64_t fieldSize);
  // Takes ANSI text as it stands (a terminal's answer, up to its first NUL) for an append of one
  // field of at most `fieldSize` characters, as LoadForAppend.
  void AdoptForAppend(std::string text, uint64_t fieldSize);

  XMLTextBuffer& Buffer() { return buffer_; }
  // The text's length as loaded, in characters.
  size_t LoadedLength() const { return loadedLength_; }

  // The text as it now stands, converted back: a new BSTR that the host owns. Null when the
  // conversion fails; an allocation that fails throws std::bad_alloc.
  BSTR ToBstr() const;

 private:
  // Storage for what an append of at most `fieldSize` characters can write, never past the
  // capacity.
  void RoomForField(uint64_t fieldSize);

  std::string text_;
  XMLTextBuffer buffer_{nullptr, kXMLDocumentCapacity};
  size_t loadedLength_ = 0;
};

// The largest field that an append writes: both tags with CR LF and a value of at most
// `valueSize` characters.
uint64_t XML_FieldSize(size_t tagLength, uint64_t valueSize);

// A tag or value text converted with the thread's code page; false when the conversion fails.
bool XML_ToThreadAnsi(const WCHAR* text, std::string& ansi);
