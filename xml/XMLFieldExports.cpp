// The tagged-text field exports: a host builds a document field by field and reads its fields
// back. A missing or malformed field raises the field error, which leaves the export only after
// every object of the read is gone (a structured unwind on Windows runs no destructor here).
#include <cstdint>
#include <new>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DotNetMode.h"
#include "core/ExportGuard.h"
#include "core/LittleEndian.h"
#include "platform/FieldError.h"
#include "platform/OleAllocation.h"
#include "xml/XMLDocumentFields.h"

namespace {

// The export's result for a read: the field error for a missing field (0 when a handler
// continues execution), 0 when nothing was read, else the value.
int32_t ReadResult(XMLFieldRead read, int32_t value) {
  // Missing is tested by itself because it is the one outcome that raises. NotRead falls through
  // to a plain 0, so a host can't tell it from a field whose value is 0.
  if (read == XMLFieldRead::Missing) {
    RaiseFieldError();
    return 0;
  }
  return read == XMLFieldRead::Read ? value : 0;
}

// The length is passed explicitly, so the size of the BSTR doesn't depend on finding a terminator
// in the text. The result belongs to the caller. A failed allocation leaves by exception, which
// also skips the caller's assignment to its output.
BSTR NewBstr(const WideString& text) {
  BSTR result = AllocateBstrLen(text.data(), static_cast<UINT>(text.size()));
  if (result == nullptr) throw std::bad_alloc();
  return result;
}

// The value lives outside the lambda and starts at 0, so the read can fill it and ReadResult can
// use it once the guarded call has ended. A field holding 42 returns 42.
int32_t ParseInt(BSTR* document, const WCHAR* tag) {
  int32_t value = 0;
  const XMLFieldRead read =
      Guarded(XMLFieldRead::NotRead, [&] { return XML_ReadInt(document, tag, value); });
  return ReadResult(read, value);
}

// The result is 1 for a completed read, not the number of bytes stored. BufferParameter is called
// inside the lambda, so resolving the host's pointer is guarded too.
int32_t ParseBinary(BSTR* document, const WCHAR* tag, uint8_t* buffer, int32_t maxBytes) {
  const XMLFieldRead read = Guarded(XMLFieldRead::NotRead, [&] {
    return XML_ReadBinary(document, tag, BufferParameter(buffer), maxBytes);
  });
  return ReadResult(read, 1);
}

int32_t ParseBinaryText(BSTR* document, const WCHAR* tag, BSTR* text, int32_t maxBytes,
                        XMLBinaryText form) {
  const XMLFieldRead read = Guarded(XMLFieldRead::NotRead, [&] {
    // This comes before the document is searched, so a null output gives 0 and no field error,
    // even when the field is absent.
    if (text == nullptr) return XMLFieldRead::NotRead;
    // Declared inside the lambda so that it is destroyed before ReadResult can raise.
    WideString decoded;
    const XMLFieldRead result = XML_ReadBinaryText(document, tag, maxBytes, form, decoded);
    // The output is assigned only after a full read and a successful allocation; on every other
    // path the host's BSTR variable keeps what it held.
    if (result == XMLFieldRead::Read) *text = NewBstr(decoded);
    return result;
  });
  return ReadResult(read, 1);
}

int32_t AddBinary(BSTR* document, const WCHAR* tag, const uint8_t* data, int32_t count) {
  return Guarded<int32_t>(0, [&] {
    // Under dotNetMode the argument points at the data pointer, which is only read.
    return XML_AddBinary(document, tag, BufferParameter(const_cast<uint8_t*>(data)), count);
  });
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseInt(BSTR* document, const WCHAR* tag) {
  return ParseInt(document, tag);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseLong(BSTR* document, const WCHAR* tag) {
  return ParseInt(document, tag);
}

// A present field that reads as false returns 0, just as NotRead does; only a missing field goes
// through the field error.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBoolean(BSTR* document, const WCHAR* tag) {
  bool value = false;
  const XMLFieldRead read =
      Guarded(XMLFieldRead::NotRead, [&] { return XML_ReadBoolean(document, tag, value); });
  return ReadResult(read, value ? 1 : 0);
}

// Follows the same order as ParseBinaryText: output test, read into a local, then a new BSTR. The
// host gets the text through the pointer and 1 as the result.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseString(BSTR* document, const WCHAR* tag, BSTR* text) {
  const XMLFieldRead read = Guarded(XMLFieldRead::NotRead, [&] {
    if (text == nullptr) return XMLFieldRead::NotRead;
    WideString decoded;
    const XMLFieldRead result = XML_ReadString(document, tag, decoded);
    if (result == XMLFieldRead::Read) *text = NewBstr(decoded);
    return result;
  });
  return ReadResult(read, 1);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryByte(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes) {
  return ParseBinary(document, tag, buffer, maxBytes);
}

// The limit goes through unscaled, so it counts bytes here too, not elements.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryWord(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes) {
  return ParseBinary(document, tag, buffer, maxBytes);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryLong(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes) {
  return ParseBinary(document, tag, buffer, maxBytes);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryUnicode(BSTR* document, const WCHAR* tag,
                                                        BSTR* text, int32_t maxBytes) {
  return ParseBinaryText(document, tag, text, maxBytes, XMLBinaryText::Utf16);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseMultiUnicode(BSTR* document, const WCHAR* tag, BSTR* text,
                                                       int32_t maxBytes) {
  return ParseBinaryText(document, tag, text, maxBytes, XMLBinaryText::ThreadAnsi);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryAnsi2Unicode(BSTR* document, const WCHAR* tag,
                                                             BSTR* text, int32_t maxBytes) {
  return ParseBinaryText(document, tag, text, maxBytes, XMLBinaryText::SystemAnsiField);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddInt(BSTR* document, const WCHAR* tag, int32_t value) {
  return Guarded<int32_t>(0, [&] { return XML_AddInt(document, tag, value); });
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddLong(BSTR* document, const WCHAR* tag, int32_t value) {
  return Guarded<int32_t>(0, [&] { return XML_AddInt(document, tag, value); });
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddBoolean(BSTR* document, const WCHAR* tag, int32_t value) {
  return Guarded<int32_t>(0, [&] { return XML_AddBoolean(document, tag, value); });
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddString(BSTR* document, const WCHAR* tag,
                                               const WCHAR* text) {
  return Guarded<int32_t>(0, [&] { return XML_AddString(document, tag, text); });
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryByte(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count) {
  return AddBinary(document, tag, data, count);
}

// As with the byte form, the count is in bytes: a host adding 3 two-byte elements passes 6.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryWord(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count) {
  return AddBinary(document, tag, data, count);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryLong(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count) {
  return AddBinary(document, tag, data, count);
}

ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryUnicode(BSTR* document, const WCHAR* tag,
                                                      BSTR* text) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    if (text == nullptr) return 0;
    // The text's UTF-16LE units up to its first 0 unit, 2 bytes each, without the terminator.
    const BSTR units = *text;
    const size_t length = WideLength(units);
    // Keeps the doubled length within int32_t: 1,073,741,823 units make 2,147,483,646 bytes, while
    // one unit more would make 2,147,483,648, past INT32_MAX. It stands before the vector so that
    // a refused text allocates nothing.
    if (length > static_cast<size_t>(INT32_MAX / 2)) return 0;
    std::vector<uint8_t> bytes(2 * length);
    // Unit i fills bytes 2i and 2i + 1, low byte first: 0x20AC is stored as AC 20.
    for (size_t i = 0; i < length; ++i)
      WriteU16(&bytes[2 * i], static_cast<uint16_t>(units[i]));
    // The vector's address is passed as it is, without BufferParameter: it is no host argument,
    // and under dotNetMode the extra step would take the text's own bytes for a pointer.
    return XML_AddBinary(document, tag, bytes.data(), static_cast<int32_t>(bytes.size()));
  });
}
