#include "xml/XMLDocumentFields.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "core/TextConversions.h"
#include "platform/CodePages.h"
#include "xml/XMLFieldCodec.h"
#include "xml/XMLWorkingText.h"

namespace {

// One append of a value of at most `valueSize` characters on the document's working text; the
// text as it then stands replaces *document.
template <typename Append>
int32_t AppendField(BSTR* document, const WCHAR* tag, uint64_t valueSize, Append&& append) {
  if (document == nullptr || tag == nullptr) return 0;
  std::string ansiTag;
  if (!XML_ToThreadAnsi(tag, ansiTag)) return 0;
  XMLWorkingText work;
  if (!work.LoadForAppend(*document, XML_FieldSize(ansiTag.size(), valueSize))) return 0;
  const bool whole = append(work.Buffer(), ansiTag.c_str());
  BSTR replaced = work.ToBstr();
  if (replaced == nullptr) return 0;
  *document = replaced;
  return whole ? 1 : 0;
}

// One extraction from the document's working text, which is never written back.
template <typename Extract>
XMLFieldRead ReadField(const BSTR* document, const WCHAR* tag, Extract&& extract) {
  if (document == nullptr || tag == nullptr) return XMLFieldRead::NotRead;
  std::string ansiTag;
  if (!XML_ToThreadAnsi(tag, ansiTag)) return XMLFieldRead::NotRead;
  XMLWorkingText work;
  if (!work.Load(*document)) return XMLFieldRead::NotRead;
  return extract(work, ansiTag.c_str());
}

XMLFieldRead Found(bool found) {
  return found ? XMLFieldRead::Read : XMLFieldRead::Missing;
}

}  // namespace

int32_t XML_AddInt(BSTR* document, const WCHAR* tag, int32_t value) {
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
  std::string ansiText;
  if (!XML_ToThreadAnsi(text, ansiText)) return 0;
  // Every character may become a four-character escape.
  const uint64_t valueSize = 4 * static_cast<uint64_t>(ansiText.size());
  return AppendField(document, tag, valueSize, [&](XMLTextBuffer& buffer, const char* ansiTag) {
    return XML_AppendString(buffer, ansiTag, ansiText.c_str());
  });
}

int32_t XML_AddBinary(BSTR* document, const WCHAR* tag, const uint8_t* data, int32_t count) {
  if (data == nullptr && count > 0) return 0;
  const uint64_t valueSize = count > 0 ? 2 * static_cast<uint64_t>(count) : 0;
  return AppendField(document, tag, valueSize, [&](XMLTextBuffer& buffer, const char* ansiTag) {
    return XML_AppendBinary(buffer, ansiTag, data, count);
  });
}

XMLFieldRead XML_ReadInt(const BSTR* document, const WCHAR* tag, int32_t& value) {
  return ReadField(document, tag, [&](XMLWorkingText& work, const char* ansiTag) {
    return Found(XML_ExtractInt(work.Buffer(), ansiTag, &value));
  });
}

XMLFieldRead XML_ReadBoolean(const BSTR* document, const WCHAR* tag, bool& value) {
  return ReadField(document, tag, [&](XMLWorkingText& work, const char* ansiTag) {
    uint8_t flag = 0;
    const bool found = XML_ExtractBoolean(work.Buffer(), ansiTag, &flag);
    value = flag != 0;
    return Found(found);
  });
}

XMLFieldRead XML_ReadString(const BSTR* document, const WCHAR* tag, WideString& text) {
  return ReadField(document, tag, [&](XMLWorkingText& work, const char* ansiTag) {
    std::string decoded(kXMLExtractTextRoom, '\0');
    if (!XML_ExtractString(work.Buffer(), ansiTag, decoded.data())) return XMLFieldRead::Missing;
    if (!AnsiToWide(CodePage::Thread, decoded.data(), strlen(decoded.data()), text)) {
      return XMLFieldRead::NotRead;
    }
    return XMLFieldRead::Read;
  });
}

XMLFieldRead XML_ReadBinary(const BSTR* document, const WCHAR* tag, uint8_t* buffer,
                            int32_t maxBytes) {
  if (buffer == nullptr) return XMLFieldRead::NotRead;
  return ReadField(document, tag, [&](XMLWorkingText& work, const char* ansiTag) {
    return Found(XML_ExtractBinary(work.Buffer(), ansiTag, buffer, maxBytes));
  });
}

XMLFieldRead XML_ReadBinaryText(const BSTR* document, const WCHAR* tag, int32_t maxBytes,
                                XMLBinaryText form, WideString& text) {
  return ReadField(document, tag, [&](XMLWorkingText& work, const char* ansiTag) {
    // A field holds at most half the document's characters in bytes, so the scratch never needs
    // more than that, whatever maxBytes says; the zeros behind the bytes end the text.
    const size_t bytes =
        std::min(static_cast<size_t>(std::max(maxBytes, 0)), work.LoadedLength() / 2);
    std::vector<uint8_t> scratch(bytes + 8, 0);
    if (!XML_ExtractBinary(work.Buffer(), ansiTag, scratch.data(), static_cast<int32_t>(bytes))) {
      return XMLFieldRead::Missing;
    }
    text.clear();
    switch (form) {
      case XMLBinaryText::Utf16:
        for (size_t i = 0; i + 1 < scratch.size(); i += 2) {
          const uint16_t unit = ReadU16(&scratch[i]);
          if (unit == 0) break;
          text.push_back(static_cast<WCHAR>(unit));
        }
        break;
      case XMLBinaryText::ThreadAnsi: {
        const char* ansi = reinterpret_cast<const char*>(scratch.data());
        if (!AnsiToWide(CodePage::Thread, ansi, strlen(ansi), text)) return XMLFieldRead::NotRead;
        break;
      }
      case XMLBinaryText::SystemAnsiField:
        text = AnsiFieldToText(scratch.data(), static_cast<int32_t>(bytes));
        break;
    }
    return XMLFieldRead::Read;
  });
}
