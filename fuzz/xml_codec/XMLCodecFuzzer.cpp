// Arbitrary documents and tags through the finder, the extractors and the appenders. Every
// buffer is exactly as large as the codec may use, so the sanitizers catch any access past it.
//
// Input: capacity byte, maxBytes byte, tag length byte, the tag, then the document. The capacity
// is the document's length plus the first byte read as signed (0x7F: the full 524,288), so that
// appends meet the capacity at every piece.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XMLFieldCodec.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// A document's text in storage of exactly max(length, capacity) characters and the terminator.
struct Document {
  Document(const std::string& text, int32_t capacity)
      : storage(std::make_unique_for_overwrite<char[]>(
            std::max<size_t>(text.size(), static_cast<size_t>(std::max(capacity, 0))) + 1)) {
    memcpy(storage.get(), text.c_str(), text.size() + 1);
    buffer = {storage.get(), capacity};
  }
  std::unique_ptr<char[]> storage;
  XMLTextBuffer buffer;
};

// The finder's rules written out plainly on the standard library's search: the reference that
// the codec's own search must agree with.
const char* ReferenceFind(const char* text, const char* tag, bool isOpening, bool wantStart) {
  while (*tag == ' ')
    ++tag;
  const std::string_view pattern(tag);
  size_t nameLength = pattern.size();
  while (nameLength > 0 && tag[nameLength - 1] == ' ')
    --nameLength;
  const std::string_view s(text);
  if (nameLength == 0 || s.empty()) return nullptr;
  for (size_t from = 0;;) {
    const size_t at = s.find(pattern, from);
    if (at == std::string_view::npos) return nullptr;
    const bool lead =
        isOpening ? at >= 1 && s[at - 1] == '<' : at >= 2 && s[at - 2] == '<' && s[at - 1] == '/';
    if (!lead) {
      from = at + 1;
      continue;
    }
    const size_t close = s.find('>', at);
    if (close == std::string_view::npos) return nullptr;
    size_t nameEnd = close;
    while (nameEnd > at && s[nameEnd - 1] == ' ')
      --nameEnd;
    if (nameEnd - at == nameLength &&
        s.compare(at, nameLength, pattern.substr(0, nameLength)) == 0) {
      return text + (wantStart ? at - (isOpening ? 1 : 2) : close + 1);
    }
    from = close + 1;
  }
}

// The text decoding written out plainly: passes of "&lt;" then "&gt;", else one character, until
// the value ends or 16,384 characters are written.
std::string ReferenceText(std::string_view value) {
  std::string out;
  size_t read = 0;
  while (read < value.size() && out.size() < kXMLExtractTextLimit) {
    bool matched = false;
    for (const char* escape : {"&lt;", "&gt;"}) {
      if (value.substr(read, 4) == escape) {
        out.push_back(escape[1] == 'l' ? '<' : '>');
        read += 4;
        matched = true;
      }
    }
    if (!matched) out.push_back(value[read++]);
  }
  return out;
}

int ReferenceDigit(char c) {
  const char* digits = "0123456789ABCDEF0123456789abcdef";
  const char* at = c == 0 ? nullptr : strchr(digits, c);
  return at == nullptr ? -1 : static_cast<int>(at - digits) % 16;
}

bool PlainTag(const std::string& tag) {
  if (tag.empty()) return false;
  for (char c : tag) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void Read(const std::string& text, const std::string& tag, int32_t maxBytes) {
  // The finder and the extractors never look at the capacity.
  Document document(text, 0);
  const XMLTextBuffer& buffer = document.buffer;
  // The same text and tag of known length, in storage of exactly their characters: the readers
  // of such texts read no terminator and give what the others give.
  const std::vector<char> exactText(text.begin(), text.end());
  const std::vector<char> exactTag(tag.begin(), tag.end());
  const std::string_view textView(exactText.data(), exactText.size());
  const std::string_view tagView(exactTag.data(), exactTag.size());
  for (int flags = 0; flags < 4; ++flags) {
    const char* at = XML_FindTag(buffer, tag.c_str(), flags & 1, flags & 2);
    Check(at == ReferenceFind(buffer.text, tag.c_str(), flags & 1, flags & 2));
    const char* known = XML_FindTag(textView, tagView, flags & 1, flags & 2);
    Check((known == nullptr) == (at == nullptr));
    if (known != nullptr) Check(known - exactText.data() == at - buffer.text);
  }
  // The extractors find both tags in one pass: the value must be the one between the tags that
  // the finder gives.
  const char* open = ReferenceFind(buffer.text, tag.c_str(), true, false);
  const char* close = ReferenceFind(buffer.text, tag.c_str(), false, true);
  int32_t value = 0;
  const bool found = XML_ExtractInt(buffer, tag.c_str(), &value);
  Check(found == (open != nullptr && close != nullptr));
  if (found) {
    Check(value == XML_IntFromValue(open, close > open ? static_cast<size_t>(close - open) : 0));
  }
  int32_t knownValue = 0;
  Check(XML_ExtractInt(textView, tagView, &knownValue) == found && knownValue == value);
  uint8_t flag = 0;
  if (XML_ExtractBoolean(buffer, tag.c_str(), &flag)) Check(flag <= 1);
  const std::string_view valueText =
      found && close > open ? std::string_view(open, static_cast<size_t>(close - open)) : "";
  std::vector<char> out(kXMLExtractTextRoom);
  Check(XML_ExtractString(buffer, tag.c_str(), out.data()) == found);
  if (found) Check(out.data() == ReferenceText(valueText));
  std::vector<char> knownOut(kXMLExtractTextRoom);
  Check(XML_ExtractString(textView, tagView, knownOut.data()) == found);
  if (found) Check(strcmp(knownOut.data(), out.data()) == 0);
  // The binary reading: even length, then at most maxBytes bytes of two digits each; the bytes
  // before a bad digit, and the high nibble of a bad second digit, stay written.
  const size_t room = static_cast<size_t>(std::max(maxBytes, 0));
  std::vector<uint8_t> bytes(room, 0xEE);
  const bool binary = XML_ExtractBinary(buffer, tag.c_str(), bytes.data(), maxBytes);
  std::vector<uint8_t> expected(room, 0xEE);
  bool well = found && valueText.size() % 2 == 0;
  for (size_t i = 0; well && i < std::min(room, valueText.size() / 2); ++i) {
    const int high = ReferenceDigit(valueText[2 * i]);
    const int low = ReferenceDigit(valueText[2 * i + 1]);
    if (high >= 0) expected[i] = static_cast<uint8_t>(high * 16 + std::max(low, 0));
    well = high >= 0 && low >= 0;
  }
  Check(binary == well);
  Check(bytes == expected);
  std::vector<uint8_t> knownBytes(room, 0xEE);
  Check(XML_ExtractBinary(textView, tagView, knownBytes.data(), maxBytes) == binary);
  Check(knownBytes == bytes);
}

// Each appender on a fresh copy: the text before it stays, and nothing passes the capacity.
void Append(const std::string& text, const std::string& tag, int32_t capacity) {
  const int32_t intValue =
      text.size() >= 4
          ? static_cast<int32_t>(static_cast<uint8_t>(text[0]) |
                                 static_cast<uint8_t>(text[1]) << 8 |
                                 static_cast<uint8_t>(text[2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24)
          : -1;
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t count = static_cast<int32_t>(std::min<size_t>(text.size(), 4096));
  for (int kind = 0; kind < 6; ++kind) {
    Document document(text, capacity);
    XMLTextBuffer& buffer = document.buffer;
    bool whole = false;
    switch (kind) {
      case 0:
        whole = XML_AppendInt(buffer, tag.c_str(), intValue);
        break;
      case 1:
        whole = XML_AppendBoolean(buffer, tag.c_str(), intValue);
        break;
      case 2:
        whole = XML_AppendString(buffer, tag.c_str(), text.c_str());
        break;
      case 3:
        whole = XML_AppendBinary(buffer, tag.c_str(), data, count);
        break;
      case 4:
        whole = XML_AppendTag(buffer, tag.c_str(), true);
        break;
      case 5:
        whole = XML_AppendTag(buffer, tag.c_str(), false);
        break;
    }
    const size_t length = strlen(buffer.text);
    Check(memcmp(buffer.text, text.data(), text.size()) == 0);
    Check(length == text.size() || static_cast<int64_t>(length) <= capacity);
    (void)whole;
  }
  // On an empty document a field of a plain tag reads back as written.
  if (!PlainTag(tag)) return;
  const int32_t room = 2 * count + 2 * static_cast<int32_t>(tag.size()) + 16;
  Document empty("", room);
  if (XML_AppendInt(empty.buffer, tag.c_str(), intValue)) {
    int32_t value = 0;
    Check(XML_ExtractInt(empty.buffer, tag.c_str(), &value) && value == intValue);
  }
  Document binary("", room);
  if (XML_AppendBinary(binary.buffer, tag.c_str(), data, count)) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    Check(XML_ExtractBinary(binary.buffer, tag.c_str(), bytes.data(), count));
    Check(std::equal(bytes.begin(), bytes.end(), data));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 3) return 0;
  const int8_t capacityDelta = static_cast<int8_t>(input[0]);
  const int32_t maxBytes = static_cast<int8_t>(input[1]);
  const size_t tagLength = std::min<size_t>(input[2], size - 3);
  // The codec sees NUL-terminated texts: each ends at its first NUL.
  std::string tag(reinterpret_cast<const char*>(input + 3), tagLength);
  tag.resize(strlen(tag.c_str()));
  std::string text(reinterpret_cast<const char*>(input + 3 + tagLength), size - 3 - tagLength);
  text.resize(strlen(text.c_str()));
  const int32_t capacity = capacityDelta == 0x7F
                               ? kXMLDocumentCapacity
                               : static_cast<int32_t>(text.size()) + capacityDelta;
  Read(text, tag, maxBytes);
  Append(text, tag, capacity);
  return 0;
}
