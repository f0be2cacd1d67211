// The field codec of tagged-text documents. A document is a flat run of fields, each written as
// "<" tag ">" value "</" tag ">" CR LF. Values: ints in decimal, booleans 1 or 0, text with "<"
// and ">" escaped as "&lt;" and "&gt;", binary as two upper-case hexadecimal digits per byte.
// The readers search the whole text for a tag and see only its first occurrence.
//
// Everything works on ANSI text in an XMLTextBuffer (the readers also on a text of known length);
// a character is one byte. Nothing here allocates or keeps state, and a null text, tag or output
// is a refusal (false or null), never a dereference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/XMLTextBuffer.h"

// Text extraction stops once this many characters are written; one pass can write two, so
// the output needs room for 16,385 characters and the terminator.
inline constexpr size_t kXMLExtractTextLimit = 16384;
inline constexpr size_t kXMLExtractTextRoom = kXMLExtractTextLimit + 2;

// Appenders. Each writes its field at the end of the text in three pieces (opening tag, value,
// closing tag with CR LF) and tests each piece against the capacity before writing it; a piece
// that does not fit is not written, the pieces before it stay, and the result is false. The text
// stays terminated after every piece. The tag is written as given, spaces included.
bool XML_AppendTag(XMLTextBuffer& document, const char* tag, bool isOpening);
bool XML_AppendInt(XMLTextBuffer& document, const char* tag, int32_t value);
bool XML_AppendBoolean(XMLTextBuffer& document, const char* tag, int32_t value);
// A null text is written as the empty value.
bool XML_AppendString(XMLTextBuffer& document, const char* tag, const char* value);
// A count of 0 or less writes an empty field; a null data pointer with a positive count writes
// nothing at all and gives false.
bool XML_AppendBinary(XMLTextBuffer& document, const char* tag, const uint8_t* data, int32_t count);

// The first tag of that name: the position of its "<" when `wantStart`, else the position just
// after its ">"; null when there is none. Leading spaces of the tag argument are skipped and
// trailing ones do not count in the name; spaces between the name and ">" are allowed, spaces
// after "<" or "</" are not. A tag that is empty or all spaces is never found.
const char* XML_FindTag(const XMLTextBuffer& document, const char* tag, bool isOpening,
                        bool wantStart);

// Extractors. The value lies between the end of the first opening tag and the start of the first
// closing tag; a closing tag that comes first gives the empty value. False when either tag is
// missing (then nothing is written).
bool XML_ExtractInt(const XMLTextBuffer& document, const char* tag, int32_t* out);
bool XML_ExtractBoolean(const XMLTextBuffer& document, const char* tag, uint8_t* out);
// Writes the decoded text, NUL-terminated, into `out`, which has kXMLExtractTextRoom bytes.
bool XML_ExtractString(const XMLTextBuffer& document, const char* tag, char* out);
// Writes at most `maxBytes` bytes. False also for a value of odd length and for a character that
// is no hexadecimal digit; the bytes written before it stay.
bool XML_ExtractBinary(const XMLTextBuffer& document, const char* tag, uint8_t* out,
                       int32_t maxBytes);

// The finder and the extractors on a text whose length is known: `text` is the document's text
// without its terminator and `tag` the tag argument's, neither holding a NUL. They give what the
// forms above give on a descriptor of that text and a tag of those characters.
const char* XML_FindTag(std::string_view text, std::string_view tag, bool isOpening,
                        bool wantStart);
bool XML_ExtractInt(std::string_view text, std::string_view tag, int32_t* out);
bool XML_ExtractBoolean(std::string_view text, std::string_view tag, uint8_t* out);
bool XML_ExtractString(std::string_view text, std::string_view tag, char* out);
bool XML_ExtractBinary(std::string_view text, std::string_view tag, uint8_t* out, int32_t maxBytes);

// The int reading of a value text: at most its first 19 characters, leading white space
// skipped, an optional sign, then decimal digits up to the first other character; 0 without a
// digit. A value beyond the 32-bit range gives the nearest end of the range.
int32_t XML_IntFromValue(const char* value, size_t length);
