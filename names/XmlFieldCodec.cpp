#include "names/XmlFieldCodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Writes the pieces of one field at the end of the text. The text is measured once: this writer
// is the only one while an append runs, so the length it keeps is what a new measure would give.
class FieldWriter {
 public:
  explicit FieldWriter(XMLTextBuffer& document)
      : text_(document.text), length_(strlen(document.text)), capacity_(document.capacity) {}

  // The capacity test of a piece of `size` characters, formed in 64 bits.
  bool Fits(uint64_t size) const {
    return capacity_ >= 0 &&
           static_cast<uint64_t>(length_) + size <= static_cast<uint64_t>(capacity_);
  }

  void Put(char c) { text_[length_++] = c; }
  void Put(const char* bytes, size_t size) {
    memcpy(text_ + length_, bytes, size);
    length_ += size;
  }
  void Terminate() { text_[length_] = 0; }

  // "<" tag ">": refused unless the text stays shorter than the capacity afterwards.
  bool OpeningTag(const char* tag, size_t tagLength) {
    if (!Fits(static_cast<uint64_t>(tagLength) + 3)) return false;
    Put('<');
    Put(tag, tagLength);
    Put('>');
    Terminate();
    return true;
  }

  // "</" tag ">" CR LF: may bring the text to exactly the capacity.
  bool ClosingTag(const char* tag, size_t tagLength) {
    if (!Fits(static_cast<uint64_t>(tagLength) + 5)) return false;
    Put("</", 2);
    Put(tag, tagLength);
    Put(">\r\n", 3);
    Terminate();
    return true;
  }

  bool Value(const char* bytes, size_t size) {
    if (!Fits(size)) return false;
    Put(bytes, size);
    Terminate();
    return true;
  }

 private:
  char* text_;
  size_t length_;
  int32_t capacity_;
};

bool AppendPlainValue(XMLTextBuffer& document, const char* tag, const char* value, size_t size) {
  if (document.text == nullptr || tag == nullptr) return false;
  FieldWriter writer(document);
  const size_t tagLength = strlen(tag);
  return writer.OpeningTag(tag, tagLength) && writer.Value(value, size) &&
         writer.ClosingTag(tag, tagLength);
}

// Decimal text of a value, "%d" style: at most 11 characters.
size_t FormatInt(int32_t value, char (&digits)[12]) {
  char reversed[12];
  size_t n = 0;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t size = 0;
  if (value < 0) digits[size++] = '-';
  while (n > 0)
    digits[size++] = reversed[--n];
  return size;
}

bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct ValueText {
  const char* begin;
  size_t length;
};

// The value between the first opening tag and the first closing tag.
bool FindValue(const XMLTextBuffer& document, const char* tag, ValueText& value) {
  const char* open = XML_FindTag(document, tag, true, false);
  if (open == nullptr) return false;
  const char* close = XML_FindTag(document, tag, false, true);
  if (close == nullptr) return false;
  value.begin = open;
  value.length = close > open ? static_cast<size_t>(close - open) : 0;
  return true;
}

}  // namespace

bool XML_AppendTag(XMLTextBuffer& document, const char* tag, bool isOpening) {
  if (document.text == nullptr || tag == nullptr) return false;
  FieldWriter writer(document);
  return isOpening ? writer.OpeningTag(tag, strlen(tag)) : writer.ClosingTag(tag, strlen(tag));
}

bool XML_AppendInt(XMLTextBuffer& document, const char* tag, int32_t value) {
  char digits[12];
  const size_t size = FormatInt(value, digits);
  return AppendPlainValue(document, tag, digits, size);
}

bool XML_AppendBoolean(XMLTextBuffer& document, const char* tag, int32_t value) {
  return AppendPlainValue(document, tag, value != 0 ? "1" : "0", 1);
}

bool XML_AppendString(XMLTextBuffer& document, const char* tag, const char* value) {
  if (document.text == nullptr || tag == nullptr) return false;
  if (value == nullptr) value = "";
  FieldWriter writer(document);
  const size_t tagLength = strlen(tag);
  if (!writer.OpeningTag(tag, tagLength)) return false;
  // Each character or escape is tested before it is written; a text that does not fit is cut
  // after the last one that did.
  bool whole = true;
  for (const char* p = value; *p != 0; ++p) {
    const char* escape = *p == '<' ? "&lt;" : *p == '>' ? "&gt;" : nullptr;
    if (escape != nullptr) {
      if (!writer.Fits(4)) {
        whole = false;
        break;
      }
      writer.Put(escape, 4);
    } else {
      if (!writer.Fits(1)) {
        whole = false;
        break;
      }
      writer.Put(*p);
    }
  }
  writer.Terminate();
  return whole && writer.ClosingTag(tag, tagLength);
}

bool XML_AppendBinary(XMLTextBuffer& document, const char* tag, const uint8_t* data,
                      int32_t count) {
  if (document.text == nullptr || tag == nullptr) return false;
  if (data == nullptr && count > 0) return false;
  FieldWriter writer(document);
  const size_t tagLength = strlen(tag);
  if (!writer.OpeningTag(tag, tagLength)) return false;
  if (count > 0) {
    if (!writer.Fits(2 * static_cast<uint64_t>(count))) return false;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int32_t i = 0; i < count; ++i) {
      writer.Put(kDigits[data[i] >> 4]);
      writer.Put(kDigits[data[i] & 0x0F]);
    }
    writer.Terminate();
  }
  return writer.ClosingTag(tag, tagLength);
}

const char* XML_FindTag(const XMLTextBuffer& document, const char* tag, bool isOpening,
                        bool wantStart) {
  if (document.text == nullptr || tag == nullptr) return nullptr;
  while (*tag == ' ')
    ++tag;
  // The pattern keeps the argument's trailing spaces; the name compared is without them.
  const std::string_view pattern(tag);
  size_t nameLength = pattern.size();
  while (nameLength > 0 && tag[nameLength - 1] == ' ')
    --nameLength;
  if (nameLength == 0) return nullptr;

  const std::string_view text(document.text);
  const size_t lead = isOpening ? 1 : 2;  // "<" or "</" before the name
  size_t from = 0;
  while (true) {
    const size_t at = text.find(pattern, from);
    if (at == std::string_view::npos) return nullptr;
    if (at < lead || text[at - lead] != '<' || (!isOpening && text[at - 1] != '/')) {
      from = at + 1;
      continue;
    }
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return nullptr;
    size_t nameEnd = close;
    while (nameEnd > at && text[nameEnd - 1] == ' ')
      --nameEnd;
    if (nameEnd - at == nameLength &&
        text.compare(at, nameLength, pattern.substr(0, nameLength)) == 0) {
      return document.text + (wantStart ? at - lead : close + 1);
    }
    from = close + 1;
  }
}

int32_t XML_IntFromValue(const char* value, size_t length) {
  if (value == nullptr) return 0;
  const char* p = value;
  const char* end = value + std::min<size_t>(length, 19);
  while (p < end && IsCSpace(*p))
    ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // 19 characters can hold more digits than 64 bits: stop growing once past the 32-bit range.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - '0');
  }
  if (negative) return magnitude >= kLimit ? INT32_MIN : static_cast<int32_t>(-magnitude);
  return magnitude >= kLimit ? INT32_MAX : static_cast<int32_t>(magnitude);
}

bool XML_ExtractInt(const XMLTextBuffer& document, const char* tag, int32_t* out) {
  ValueText value;
  if (out == nullptr || !FindValue(document, tag, value)) return false;
  *out = XML_IntFromValue(value.begin, value.length);
  return true;
}

bool XML_ExtractBoolean(const XMLTextBuffer& document, const char* tag, uint8_t* out) {
  ValueText value;
  if (out == nullptr || !FindValue(document, tag, value)) return false;
  *out = XML_IntFromValue(value.begin, value.length) != 0 ? 1 : 0;
  return true;
}

bool XML_ExtractString(const XMLTextBuffer& document, const char* tag, char* out) {
  ValueText value;
  if (out == nullptr || !FindValue(document, tag, value)) return false;
  const char* read = value.begin;
  const char* const end = value.begin + value.length;
  size_t written = 0;
  // One pass decodes "&lt;", then "&gt;", each where it stands; when neither matched it copies
  // one character. The count is checked only at the start of a pass, so a pass that decodes
  // both escapes can end at 16,385 characters.
  while (read < end && written < kXmlExtractTextLimit) {
    bool matched = false;
    if (end - read >= 4 && memcmp(read, "&lt;", 4) == 0) {
      out[written++] = '<';
      read += 4;
      matched = true;
    }
    if (end - read >= 4 && memcmp(read, "&gt;", 4) == 0) {
      out[written++] = '>';
      read += 4;
      matched = true;
    }
    if (!matched) out[written++] = *read++;
  }
  out[written] = 0;
  return true;
}

bool XML_ExtractBinary(const XMLTextBuffer& document, const char* tag, uint8_t* out,
                       int32_t maxBytes) {
  ValueText value;
  if (!FindValue(document, tag, value)) return false;
  if (value.length % 2 != 0) return false;
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(value.length / 2), maxBytes);
  if (count <= 0) return true;
  if (out == nullptr) return false;
  for (int64_t i = 0; i < count; ++i) {
    const int high = HexDigit(value.begin[2 * i]);
    if (high < 0) return false;
    out[i] = static_cast<uint8_t>(high << 4);
    const int low = HexDigit(value.begin[2 * i + 1]);
    if (low < 0) return false;
    out[i] = static_cast<uint8_t>(out[i] + low);
  }
  return true;
}
