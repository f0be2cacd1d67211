/*
 * Carries out field operations by converting the document and the tag to ANSI, running one codec
 * operation on that text and converting the result back. Appends go through AppendField, which
 * makes room for the field first and then replaces the caller's BSTR; reads go through ReadField,
 * which hands the extraction views of its local copies. Text, tag and document of one operation
 * share a single code page lookup, so they cannot be converted by different pages.
 */
#include "xml/XMLDocumentFields.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/LittleEndian.h"
#include "core/TextConversions.h"
#include "platform/CodePages.h"
#include "xml/XMLFieldCodec.h"
#include "xml/XMLWorkingText.h"

namespace {

// One append of a value of at most `valueSize` characters on the document's working text; the
// text as it then stands replaces *document. The code page is looked up once for the tag, the
// document and the new document.
template <typename Append>
int32_t AppendField(BSTR* document, const WCHAR* tag, const ConversionPage& page,
                    uint64_t valueSize, Append&& append) {
  if (document == nullptr || tag == nullptr) return 0;
  XMLAnsiTag ansiTag;
  if (!ansiTag.Load(tag, page)) return 0;
  XMLWorkingText work;
  // Room for the whole field is asked for before the append, from the tag's length and the largest
  // size of the value, so a caller's valueSize must never be too small.
  if (!work.LoadForAppend(*document, XML_FieldSize(ansiTag.View().size(), valueSize), page)) {
    return 0;
  }
  // The result is kept rather than tested here, because a field added in part is still written
  // back before 0 is returned.
  const bool whole = append(work.Buffer(), ansiTag.View().data());
  BSTR replaced = work.ToBstr(page);
  // When the conversion back fails, the caller's document keeps its old BSTR.
  if (replaced == nullptr) return 0;
  *document = replaced;
  return whole ? 1 : 0;
}

template <typename Append>
int32_t AppendField(BSTR* document, const WCHAR* tag, uint64_t valueSize, Append&& append) {
  return AppendField(document, tag, LookUpCodePage(CodePage::Thread), valueSize, append);
}

// One extraction from the document's working text, which is never written back. The code page
// is looked up once for the tag and the document, and given to the extraction for what it
// converts.
template <typename Extract>
XMLFieldRead ReadField(const BSTR* document, const WCHAR* tag, Extract&& extract) {
  if (document == nullptr || tag == nullptr) return XMLFieldRead::NotRead;
  const ConversionPage page = LookUpCodePage(CodePage::Thread);
  XMLAnsiTag ansiTag;
  if (!ansiTag.Load(tag, page)) return XMLFieldRead::NotRead;
  XMLWorkingText work;
  if (!work.Load(*document, page)) return XMLFieldRead::NotRead;
  // The views point into work and ansiTag, which end with this call, so an extraction must copy or
  // convert what it needs before it returns.
  return extract(work.Text(), ansiTag.View(), work.LoadedLength(), page);
}

XMLFieldRead Found(bool found) {
  return found ? XMLFieldRead::Read : XMLFieldRead::Missing;
}

}  // namespace

int32_t XML_AddInt(BSTR* document, const WCHAR* tag, int32_t value) {
  // 11 characters hold the longest int32_t in decimal, -2147483648, sign included.
  return AppendField(document, tag, 11, [&](XMLTextBuffer& buffer, const char* ansiTag) {
    return XML_AppendInt(buffer, ansiTag, value);
  });
}

int32_t XML_AddBoolean(BSTR* document, const WCHAR* tag, int32_t value) {
  return AppendField(document, tag, 1, [&](XMLTextBuffer& buffer, const char* ansiTag) {
    return XML_AppendBoolean(buffer, ansiTag, value);
  });
}

int32_t XML_AddString(BSTR* document, const WCHAR* tag, const WCHAR* text) {
  // The page is looked up here because the value's size is known only after the text is converted;
  // the same page is then passed to AppendField. A text of 3 ANSI characters reserves 12.
  const ConversionPage page = LookUpCodePage(CodePage::Thread);
  std::string ansiText;
  if (!XML_ToThreadAnsi(text, ansiText, page)) return 0;
  // Every character may become a four-character escape.
  const uint64_t valueSize = 4 * static_cast<uint64_t>(ansiText.size());
  return AppendField(document, tag, page, valueSize,
                     [&](XMLTextBuffer& buffer, const char* ansiTag) {
                       return XML_AppendString(buffer, ansiTag, ansiText.c_str());
                     });
}

int32_t XML_AddBinary(BSTR* document, const WCHAR* tag, const uint8_t* data, int32_t count) {
  if (data == nullptr && count > 0) return 0;
  // Two characters for each byte, so 20 bytes reserve 40. The sign test keeps a negative count
  // from becoming a huge unsigned size.
  const uint64_t valueSize = count > 0 ? 2 * static_cast<uint64_t>(count) : 0;
  return AppendField(document, tag, valueSize, [&](XMLTextBuffer& buffer, const char* ansiTag) {
    return XML_AppendBinary(buffer, ansiTag, data, count);
  });
}

XMLFieldRead XML_ReadInt(const BSTR* document, const WCHAR* tag, int32_t& value) {
  return ReadField(
      document, tag,
      [&](std::string_view text, std::string_view ansiTag, size_t, const ConversionPage&) {
        return Found(XML_ExtractInt(text, ansiTag, &value));
      });
}

XMLFieldRead XML_ReadBoolean(const BSTR* document, const WCHAR* tag, bool& value) {
  return ReadField(
      document, tag,
      [&](std::string_view text, std::string_view ansiTag, size_t, const ConversionPage&) {
        uint8_t flag = 0;
        const bool found = XML_ExtractBoolean(text, ansiTag, &flag);
        // value is assigned even when the field is missing, so a caller must go by the result and
        // not expect its former content to survive.
        value = flag != 0;
        return Found(found);
      });
}

XMLFieldRead XML_ReadString(const BSTR* document, const WCHAR* tag, WideString& text) {
  return ReadField(
      document, tag,
      [&](std::string_view ansi, std::string_view ansiTag, size_t, const ConversionPage& page) {
        // XML_ExtractString is given no size, so the buffer must have the full
        // kXMLExtractTextRoom.
        std::string decoded(kXMLExtractTextRoom, '\0');
        if (!XML_ExtractString(ansi, ansiTag, decoded.data())) return XMLFieldRead::Missing;
        // The length is taken up to the first NUL, not from the size of the buffer, which is
        // mostly padding. A failed conversion gives NotRead, so it is not taken for a malformed
        // field.
        if (!AnsiToWide(page, decoded.data(), strlen(decoded.data()), text)) {
          return XMLFieldRead::NotRead;
        }
        return XMLFieldRead::Read;
      });
}

XMLFieldRead XML_ReadBinary(const BSTR* document, const WCHAR* tag, uint8_t* buffer,
                            int32_t maxBytes) {
  if (buffer == nullptr) return XMLFieldRead::NotRead;
  return ReadField(
      document, tag,
      [&](std::string_view text, std::string_view ansiTag, size_t, const ConversionPage&) {
        return Found(XML_ExtractBinary(text, ansiTag, buffer, maxBytes));
      });
}

XMLFieldRead XML_ReadBinaryText(const BSTR* document, const WCHAR* tag, int32_t maxBytes,
                                XMLBinaryText form, WideString& text) {
  return ReadField(
      document, tag,
      [&](std::string_view ansi, std::string_view ansiTag, size_t loadedLength,
          const ConversionPage& page) {
        // A field holds at most half the document's characters in bytes, so the scratch never needs
        // more than that, whatever maxBytes says; the zeros behind the bytes end the text.
        const size_t bytes = std::min(static_cast<size_t>(std::max(maxBytes, 0)), loadedLength / 2);
        // With maxBytes 100 and 60 characters loaded, bytes is 30 and the scratch 38. A negative
        // maxBytes gives 0 bytes and 8 zeros, hence an empty text.
        std::vector<uint8_t> scratch(bytes + 8, 0);
        // The limit passed is bytes, not the size of the scratch, so the eight zeros behind it
        // remain as terminator.
        if (!XML_ExtractBinary(ansi, ansiTag, scratch.data(), static_cast<int32_t>(bytes))) {
          return XMLFieldRead::Missing;
        }
        text.clear();
        switch (form) {
          case XMLBinaryText::Utf16:
            // An odd last byte is paired with a zero from the padding and becomes a unit of its
            // own. The i + 1 test keeps the second byte of a pair inside the scratch when its size
            // is odd.
            for (size_t i = 0; i + 1 < scratch.size(); i += 2) {
              const uint16_t unit = ReadU16(&scratch[i]);
              if (unit == 0) break;
              text.push_back(static_cast<WCHAR>(unit));
            }
            break;
          case XMLBinaryText::ThreadAnsi: {
            const char* bytesText = reinterpret_cast<const char*>(scratch.data());
            // strlen stops within the scratch because of the zeros at its end. If the conversion
            // fails, the caller's former text is already gone, cleared above.
            if (!AnsiToWide(page, bytesText, strlen(bytesText), text)) return XMLFieldRead::NotRead;
            break;
          }
          case XMLBinaryText::SystemAnsiField:
            // The field's width is bytes, without the padding; the thread's page is not used for
            // this form.
            text = AnsiFieldToText(scratch.data(), static_cast<int32_t>(bytes));
            break;
        }
        return XMLFieldRead::Read;
      });
}
