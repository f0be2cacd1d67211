// Field operations on a host's document (a BSTR holding UTF-16 text): one codec operation on
// its ANSI working text, and for an append a new BSTR in its place. These take no machine
// number and keep no state; the old BSTR of an appended document is never freed, since the host
// owns it.
//
// None of these ever raises the field error. The XML_Read... operations report a missing or
// malformed field as XMLFieldRead::Missing; a caller that owes the field error raises it itself,
// only after its own objects are gone (on Windows the raise is a structured exception, whose
// unwind runs no destructor). Any of these may throw std::bad_alloc.
#pragma once

#include <cstdint>

#include "platform/OleAutomation.h"
#include "platform/WideText.h"

enum class XMLFieldRead {
  Read,     // the field was read
  Missing,  // the field is missing or malformed: the field error
  NotRead,  // a null pointer or a failed conversion: nothing read, nothing to raise
};

// Appends one field; 1 when the whole field was added, else 0. Unless nothing was done (a null
// document pointer or tag, a failed conversion), *document becomes a new BSTR with the text as it
// now stands, also when only some pieces of the field fitted.
int32_t XML_AddInt(BSTR* document, const WCHAR* tag, int32_t value);
int32_t XML_AddBoolean(BSTR* document, const WCHAR* tag, int32_t value);
// A null text is the empty value.
int32_t XML_AddString(BSTR* document, const WCHAR* tag, const WCHAR* text);
// A null data pointer with a positive count returns 0 and leaves the document as it was.
int32_t XML_AddBinary(BSTR* document, const WCHAR* tag, const uint8_t* data, int32_t count);

XMLFieldRead XML_ReadInt(const BSTR* document, const WCHAR* tag, int32_t& value);
XMLFieldRead XML_ReadBoolean(const BSTR* document, const WCHAR* tag, bool& value);
XMLFieldRead XML_ReadString(const BSTR* document, const WCHAR* tag, WideString& text);
// At most `maxBytes` bytes into the buffer; bytes written before a bad digit stay.
XMLFieldRead XML_ReadBinary(const BSTR* document, const WCHAR* tag, uint8_t* buffer,
                            int32_t maxBytes);

// The text of a binary field, in the three forms the exports hand out: the bytes as UTF-16LE
// units, as ANSI text of the thread's code page, or as a fixed-width ANSI field of the system
// code page. At most `maxBytes` bytes are read (none when it is negative); the text ends at the
// first 0 unit or NUL.
enum class XMLBinaryText { Utf16, ThreadAnsi, SystemAnsiField };
XMLFieldRead XML_ReadBinaryText(const BSTR* document, const WCHAR* tag, int32_t maxBytes,
                                XMLBinaryText form, WideString& text);
