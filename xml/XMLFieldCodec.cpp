#include "xml/XMLFieldCodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/TextRuns.h"

namespace {

// Writes the pieces of one field at the end of the text. The text is measured once: this writer
// is the only one while an append runs, so the length it keeps is what a new measure would give.
class FieldWriter {
 public:
  explicit FieldWriter(XMLTextBuffer& document)
      : text_(document.text),
        length_(strlen(document.text)),
        capacity_(document.capacity),
        storage_(document.storage) {}

  // The capacity test of a piece of `size` characters, formed in 64 bits; a piece that the
  // storage could not hold with the terminator is refused as well.
  bool Fits(uint64_t size) const {
    const uint64_t end = static_cast<uint64_t>(length_) + size;
    return capacity_ >= 0 && end <= static_cast<uint64_t>(capacity_) &&
           (storage_ == 0 || end < storage_);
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
  size_t storage_;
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

// The search for one tag name in one text: the argument without its leading spaces is the
// pattern, and the name that a tag must have is the pattern without its trailing spaces.
class TagSearch {
 public:
  TagSearch(std::string_view text, std::string_view tag)
      : pattern_(Trimmed(tag)), scan_(text.data(), text.size(), pattern_.data(), pattern_.size()) {
    nameLength_ = pattern_.size();
    while (nameLength_ > 0 && pattern_[nameLength_ - 1] == ' ')
      --nameLength_;
    patternHasGt_ = HasByte(pattern_.data(), pattern_.size(), '>');
  }

  // An empty or all-space tag is never found.
  bool Searchable() const { return nameLength_ != 0; }
  // The first occurrence of the pattern at or after `from`, which never goes back, or npos.
  size_t Next(size_t from) {
    const size_t at = scan_.Next(from);
    return at == kNoPosition ? std::string_view::npos : at;
  }

  // The first ">" at or after the occurrence at `at`, or npos: one of the pattern's own, else
  // most often the byte after the pattern.
  size_t Close(std::string_view text, size_t at) const {
    if (patternHasGt_) return text.find('>', at);
    const size_t after = at + pattern_.size();
    if (after < text.size() && text[after] == '>') return after;
    return text.find('>', after);
  }

  // Whether the occurrence at `at`, whose first ">" is at `close`, is the tag: the name between
  // them, without trailing spaces, is the tag's name. The pattern stands at `at`, and the name is
  // the start of the pattern, so only the name's length is left to compare.
  bool NameMatches(std::string_view text, size_t at, size_t close) const {
    // Most often the ">" follows the pattern, which ends in no space.
    if (close == at + pattern_.size() && nameLength_ == pattern_.size()) return true;
    size_t nameEnd = close;
    while (nameEnd > at && text[nameEnd - 1] == ' ')
      --nameEnd;
    return nameEnd - at == nameLength_;
  }

 private:
  static std::string_view Trimmed(std::string_view tag) {
    size_t skip = 0;
    while (skip < tag.size() && tag[skip] == ' ')
      ++skip;
    return tag.substr(skip);
  }

  std::string_view pattern_;
  PatternScan scan_;
  size_t nameLength_;
  bool patternHasGt_;
};

// Whether the occurrence at `at` stands after "<" (opening) or "</" (closing) inside the text.
bool HasLead(std::string_view text, size_t at, bool isOpening) {
  if (isOpening) return at >= 1 && text[at - 1] == '<';
  return at >= 2 && text[at - 2] == '<' && text[at - 1] == '/';
}

// One tag's search over the occurrences of its pattern, which it is shown in order.
struct TagHunt {
  bool isOpening;
  size_t from = 0;                        // occurrences before this are passed over
  size_t start = std::string_view::npos;  // the tag's "<" once found
  size_t end = 0;                         // just after its ">"

  bool Found() const { return start != std::string_view::npos; }

  // False when the tag can no longer be found: no ">" follows the occurrence.
  bool Consider(const TagSearch& search, std::string_view text, size_t at, size_t& close) {
    if (Found() || at < from) return true;
    if (!HasLead(text, at, isOpening)) {
      from = at + 1;
      return true;
    }
    if (close == std::string_view::npos) close = search.Close(text, at);
    if (close == std::string_view::npos) return false;
    if (search.NameMatches(text, at, close)) {
      start = at - (isOpening ? 1 : 2);
      end = close + 1;
    } else {
      from = close + 1;
    }
    return true;
  }
};

struct ValueText {
  const char* begin;
  size_t length;
};

// The value between the first opening tag and the first closing tag. Both are looked for in one
// pass over the occurrences of the tag's name, each by the rules of XML_FindTag.
bool FindValue(std::string_view text, std::string_view tag, ValueText& value) {
  TagSearch search(text, tag);
  if (!search.Searchable()) return false;
  TagHunt open{true};
  TagHunt close{false};
  while (!open.Found() || !close.Found()) {
    const size_t from =
        std::min(open.Found() ? text.size() : open.from, close.Found() ? text.size() : close.from);
    const size_t at = search.Next(from);
    if (at == std::string_view::npos) return false;
    size_t gt = std::string_view::npos;
    if (!open.Consider(search, text, at, gt) || !close.Consider(search, text, at, gt)) {
      return false;
    }
  }
  value.begin = text.data() + open.end;
  value.length = close.start > open.end ? close.start - open.end : 0;
  return true;
}

// The text and the tag of a descriptor's read: null when either is null.
bool Views(const XMLTextBuffer& document, const char* tag, std::string_view& text,
           std::string_view& name) {
  if (document.text == nullptr || tag == nullptr) return false;
  text = document.text;
  name = tag;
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

const char* XML_FindTag(std::string_view text, std::string_view tag, bool isOpening,
                        bool wantStart) {
  TagSearch search(text, tag);
  if (!search.Searchable()) return nullptr;
  TagHunt hunt{isOpening};
  while (!hunt.Found()) {
    const size_t at = search.Next(hunt.from);
    if (at == std::string_view::npos) return nullptr;
    size_t gt = std::string_view::npos;
    if (!hunt.Consider(search, text, at, gt)) return nullptr;
  }
  return text.data() + (wantStart ? hunt.start : hunt.end);
}

const char* XML_FindTag(const XMLTextBuffer& document, const char* tag, bool isOpening,
                        bool wantStart) {
  std::string_view text, name;
  return Views(document, tag, text, name) ? XML_FindTag(text, name, isOpening, wantStart) : nullptr;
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

bool XML_ExtractInt(std::string_view text, std::string_view tag, int32_t* out) {
  ValueText value;
  if (out == nullptr || !FindValue(text, tag, value)) return false;
  *out = XML_IntFromValue(value.begin, value.length);
  return true;
}

bool XML_ExtractBoolean(std::string_view text, std::string_view tag, uint8_t* out) {
  ValueText value;
  if (out == nullptr || !FindValue(text, tag, value)) return false;
  *out = XML_IntFromValue(value.begin, value.length) != 0 ? 1 : 0;
  return true;
}

bool XML_ExtractString(std::string_view text, std::string_view tag, char* out) {
  ValueText value;
  if (out == nullptr || !FindValue(text, tag, value)) return false;
  const char* read = value.begin;
  const char* const end = value.begin + value.length;
  size_t written = 0;
  // One pass decodes "&lt;", then "&gt;", each where it stands; when neither matched it copies
  // one character. The count is checked only at the start of a pass, so a pass that decodes
  // both escapes can end at 16,385 characters.
  while (read < end && written < kXMLExtractTextLimit) {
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

bool XML_ExtractBinary(std::string_view text, std::string_view tag, uint8_t* out,
                       int32_t maxBytes) {
  ValueText value;
  if (!FindValue(text, tag, value)) return false;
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

bool XML_ExtractInt(const XMLTextBuffer& document, const char* tag, int32_t* out) {
  std::string_view text, name;
  return Views(document, tag, text, name) && XML_ExtractInt(text, name, out);
}

bool XML_ExtractBoolean(const XMLTextBuffer& document, const char* tag, uint8_t* out) {
  std::string_view text, name;
  return Views(document, tag, text, name) && XML_ExtractBoolean(text, name, out);
}

bool XML_ExtractString(const XMLTextBuffer& document, const char* tag, char* out) {
  std::string_view text, name;
  return Views(document, tag, text, name) && XML_ExtractString(text, name, out);
}

bool XML_ExtractBinary(const XMLTextBuffer& document, const char* tag, uint8_t* out,
                       int32_t maxBytes) {
  std::string_view text, name;
  return Views(document, tag, text, name) && XML_ExtractBinary(text, name, out, maxBytes);
}
