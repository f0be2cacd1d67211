// The working descriptor of a tagged-text document: the ANSI text that the field codec reads and
// appends to, and the number of characters it may reach.
#pragma once

#include <cstddef>
#include <cstdint>

// Every writer of documents in this library lets the text reach this many characters.
inline constexpr int32_t kXMLDocumentCapacity = 524288;

struct XMLTextBuffer {
  // The document's text, terminated by a NUL byte. The appenders write through it; the finder
  // and the extractors only read.
  char* text;
  // The number of characters that appends may bring the text to; a text already longer refuses
  // every field.
  int32_t capacity;
  // The size in bytes of the storage behind `text`, terminator included; 0 when it has room
  // for `capacity` characters and the terminator (or, for a text already longer, for the text
  // and its terminator), so that the capacity alone limits an append. A caller that holds less,
  // enough for the text and the one field it appends, gives the size here: an append then also
  // refuses a piece that would not fit in it, as it refuses one past the capacity.
  size_t storage = 0;
};
