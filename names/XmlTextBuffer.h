// The working descriptor of a tagged-text document: the ANSI text that the field codec reads and
// appends to, and the number of characters it may reach.
#pragma once

#include <cstddef>
#include <cstdint>

// Every writer of documents in this library lets the text reach this many characters.
inline constexpr int32_t kXmlDocumentCapacity = 524288;

struct XMLTextBuffer {
  // The document's text, terminated by a NUL byte. The appenders write through it; the finder
  // and the extractors only read.
  char* text;
  // The number of characters that appends may bring the text to; a text already longer refuses
  // every field.
  int32_t capacity;
  // The bytes of storage behind `text`, terminator included, when the caller gives fewer than
  // `capacity` characters plus the terminator (room for the text and the one field it appends):
  // a piece that would not fit them is refused like one past the capacity. 0: the storage holds
  // `capacity` characters plus the terminator, or the text's own length when that is longer.
  size_t storage = 0;
};
