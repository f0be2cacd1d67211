// A host's document as the ANSI working text of one codec operation: converted from its UTF-16
// BSTR with the thread's code page, and back into a new BSTR after an append.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "names/XmlTextBuffer.h"
#include "platform/OleAutomation.h"

class XmlWorkingText {
 public:
  enum class Use { Reading, Appending };

  // Converts the document up to its first 0 unit (a null BSTR is the empty document). For an
  // append the storage holds kXmlDocumentCapacity characters and the terminator, or the whole
  // text when it is longer. False when the conversion fails.
  bool Load(BSTR document, Use use);

  XMLTextBuffer& Buffer() { return buffer_; }
  // The text's length as loaded, in characters.
  size_t LoadedLength() const { return loadedLength_; }

  // The text as it now stands, converted back: a new BSTR that the host owns. Null when the
  // conversion fails; an allocation that fails throws std::bad_alloc.
  BSTR ToBstr() const;

 private:
  std::string converted_;
  std::unique_ptr<char[]> storage_;
  XMLTextBuffer buffer_{nullptr, kXmlDocumentCapacity};
  size_t loadedLength_ = 0;
};

// A tag or value text converted with the thread's code page; false when the conversion fails.
bool ToThreadAnsi(const WCHAR* text, std::string& ansi);
