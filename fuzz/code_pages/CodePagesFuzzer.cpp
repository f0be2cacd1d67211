// Arbitrary text through the code-page conversions, the runs they are built on, the pattern
// search of the field codec and the working text and tags of the field exports, each checked
// against the plain rules written out here one unit at a time. Every buffer is exactly as large as
// the call may use, so the sanitizers catch any access past it.
//
// Input: a control byte, then the text: read as bytes for the conversions to UTF-16 and as
// little-endian units for those from it. Control bit 0 picks the locale (the C locale, whose
// character set is taken as Latin-1, or C.UTF-8); the byte also gives a capacity for the bounded
// conversions, and its upper five bits the length of a pattern for the search.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePages.h"
#include "platform/OleAutomation.h"
#include "platform/TextRuns.h"
#include "platform/WideText.h"
#include "xml/XMLWorkingText.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// The plain rules of the two character sets.
std::string PlainNarrow(const WideString& text, bool utf8) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (!utf8) {
      out.push_back(code < 0x100 ? static_cast<char>(code) : '?');
      continue;
    }
    if (code >= 0xD800 && code < 0xE000) {
      if (code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
      } else {
        code = '?';
      }
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

// UTF-8 decoding: an ill-formed sequence (cut short, overlong, a surrogate, past U+10FFFF) gives
// one U+FFFD for its lead byte and the continuation bytes that followed it.
WideString PlainWiden(const std::string& bytes, bool utf8) {
  WideString out;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (!utf8 || c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t extra = (c & 0xE0) == 0xC0   ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : 0;
    if (extra == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t code = c & (0x3F >> extra);
    size_t k = 1;
    while (k <= extra && i + k < n && (s[i + k] & 0xC0) == 0x80)
      code = (code << 6) | (s[i + k++] & 0x3F);
    i += k;
    const uint32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (k <= extra || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      out.push_back(0xFFFD);
    } else if (code >= 0x10000) {
      out.push_back(static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<WCHAR>(code));
    }
  }
  return out;
}

size_t PlainNonzero(const WideString& text) {
  size_t i = 0;
  while (i < text.size() && text[i] != 0)
    ++i;
  return i;
}

// The runs against plain loops, each on storage of exactly the length it is given.
void CheckRuns(const WideString& text, const std::string& bytes) {
  const size_t n = text.size();
  Check(NonzeroUnitRun(text.data(), n) == PlainNonzero(text));
  size_t ascii = 0;
  while (ascii < n && text[ascii] < 0x80)
    ++ascii;
  size_t nonzeroAscii = 0;
  while (nonzeroAscii < n && text[nonzeroAscii] < 0x80 && text[nonzeroAscii] != 0)
    ++nonzeroAscii;
  Check(AsciiUnitRun(text.data(), n) == ascii);
  std::vector<char> out(n);
  Check(NarrowAsciiRun(text.data(), n, out.data()) == ascii);
  for (size_t i = 0; i < ascii; ++i)
    Check(out[i] == static_cast<char>(text[i]));
  Check(NarrowNonzeroAsciiRun(text.data(), n, out.data()) == nonzeroAscii);
  for (size_t i = 0; i < nonzeroAscii; ++i)
    Check(out[i] == static_cast<char>(text[i]));
  const std::string latin1 = PlainNarrow(text, false);
  NarrowLatin1(text.data(), n, out.data());
  Check(std::equal(out.begin(), out.end(), latin1.begin()));
  const size_t zero = PlainNonzero(text);
  Check(NarrowNonzeroLatin1(text.data(), n, out.data()) == zero);
  Check(std::equal(out.begin(), out.begin() + zero, latin1.begin()));

  const size_t m = bytes.size();
  size_t asciiBytes = 0;
  while (asciiBytes < m && static_cast<unsigned char>(bytes[asciiBytes]) < 0x80)
    ++asciiBytes;
  Check(AsciiByteRun(bytes.data(), m) == asciiBytes);
  std::vector<WCHAR> wide(m);
  Check(WidenAsciiRun(bytes.data(), m, wide.data()) == asciiBytes);
  for (size_t i = 0; i < asciiBytes; ++i)
    Check(wide[i] == static_cast<unsigned char>(bytes[i]));
  WidenBytes(bytes.data(), m, wide.data());
  for (size_t i = 0; i < m; ++i)
    Check(wide[i] == static_cast<unsigned char>(bytes[i]));
}

// The pattern search against the standard one: the first bytes (as many as the control byte's
// upper bits say) are the pattern, the rest the text, in storage of exactly its length. Every
// occurrence in turn, then from every fifth start with a scan of its own.
void CheckPatternScan(const std::string& bytes, size_t patternLength) {
  const size_t m = std::min(patternLength, bytes.size());
  const std::string pattern = bytes.substr(0, m);
  const std::vector<char> text(bytes.begin() + static_cast<ptrdiff_t>(m), bytes.end());
  const std::string_view view(text.data(), text.size());
  const auto find = [&](size_t from) {
    const size_t at = view.find(pattern, from);
    return at == std::string_view::npos ? kNoPosition : at;
  };
  PatternScan scan(text.data(), text.size(), pattern.data(), m);
  for (size_t from = 0; from <= text.size();) {
    const size_t at = scan.Next(from);
    Check(at == find(from));
    if (at == kNoPosition) break;
    from = at + 1;
  }
  for (size_t from = 0; from <= text.size() + 1; from += 5) {
    PatternScan fresh(text.data(), text.size(), pattern.data(), m);
    Check(fresh.Next(from) == find(from));
  }
}

void CheckConversions(const WideString& text, const std::string& bytes, bool utf8,
                      size_t capacity) {
  // UTF-16 to bytes, whole and in two steps into storage of exactly the size.
  const std::string narrow = PlainNarrow(text, utf8);
  std::string ansi;
  Check(WideToAnsi(CodePage::Thread, text.data(), text.size(), ansi) && ansi == narrow);
  size_t size = 0;
  Check(WideToAnsiLength(CodePage::Thread, text.data(), text.size(), size) &&
        size == narrow.size());
  std::vector<char> exact(size);
  Check(WideToAnsiInto(CodePage::Thread, text.data(), text.size(), exact.data(), size));
  Check(std::equal(exact.begin(), exact.end(), narrow.begin()));
  if (size > 0) {
    Check(!WideToAnsiInto(CodePage::Thread, text.data(), text.size(), exact.data(), size - 1));
  }

  // In one pass up to the first 0 unit, into `capacity` bytes: all of it when it fits, else a
  // whole number of characters, from where the rest converts on its own.
  const size_t zero = PlainNonzero(text);
  const std::string whole = PlainNarrow(text.substr(0, zero), utf8);
  std::vector<char> bounded(capacity);
  size_t units = 0;
  size_t written = 0;
  const bool fitted = WideToAnsiUntilZero(CodePage::Thread, text.data(), text.size(),
                                          bounded.data(), capacity, units, written);
  Check(fitted == (whole.size() <= capacity));
  Check(units <= zero && written <= capacity);
  if (fitted) Check(units == zero && written == whole.size());
  const std::string head = PlainNarrow(text.substr(0, units), utf8);
  Check(head.size() == written && std::equal(head.begin(), head.end(), bounded.begin()));
  Check(head + PlainNarrow(text.substr(units, zero - units), utf8) == whole);

  // The same with the page looked up once, and a tag (a text without a bound) of the units up to
  // the first 0 unit: up to its first NUL as the codec sees it.
  const ConversionPage page = LookUpCodePage(CodePage::Thread);
  std::string looked;
  Check(WideToAnsi(page, text.data(), text.size(), looked) && looked == narrow);
  const WideString tagText = text.substr(0, zero);
  XMLAnsiTag tag;
  Check(tag.Load(tagText.c_str(), page));
  Check(tag.View() == std::string_view(whole.c_str()));
  Check(tag.View().data()[tag.View().size()] == 0);

  // Bytes to UTF-16, the same ways.
  const WideString widened = PlainWiden(bytes, utf8);
  WideString back;
  Check(AnsiToWide(CodePage::Thread, bytes.data(), bytes.size(), back) && back == widened);
  Check(AnsiToWideLength(CodePage::Thread, bytes.data(), bytes.size(), size) &&
        size == widened.size());
  std::vector<WCHAR> units16(size);
  Check(AnsiToWideInto(CodePage::Thread, bytes.data(), bytes.size(), units16.data(), size));
  Check(std::equal(units16.begin(), units16.end(), widened.begin()));
  const size_t room = std::min(capacity, bytes.size());
  std::vector<WCHAR> atMost(room);
  const bool fits =
      AnsiToWideAtMost(CodePage::Thread, bytes.data(), bytes.size(), atMost.data(), room, units);
  Check(fits == (widened.size() <= room));
  if (fits)
    Check(units == widened.size() &&
          std::equal(atMost.begin(), atMost.begin() + units, widened.begin()));
}

// The working text of a BSTR of the bytes (an odd last byte is a unit of its own) and back.
void CheckWorkingText(const std::string& bytes, bool utf8, uint64_t fieldSize) {
  BSTR document = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
  if (document == nullptr) return;
  WideString units;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    const auto high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    units.push_back(static_cast<WCHAR>(low | high << 8));
  }
  const WideString text = units.substr(0, PlainNonzero(units));
  Check(BstrTextLength(document) == text.size());
  const std::string narrow = PlainNarrow(text, utf8);
  for (int append = 0; append < 2; ++append) {
    XMLWorkingText work;
    Check(append ? work.LoadForAppend(document, fieldSize) : work.Load(document));
    Check(work.LoadedLength() == narrow.size() && narrow == work.Buffer().text);
    Check(work.Text() == narrow);
    if (append) {
      const uint64_t capacity = static_cast<uint64_t>(kXMLDocumentCapacity);
      const uint64_t end = narrow.size() >= capacity
                               ? narrow.size()
                               : std::min<uint64_t>(capacity, narrow.size() + fieldSize);
      Check(work.Buffer().storage == end + 1);
      // The storage holds every byte that it claims: the sanitizers see a write past it.
      std::memset(work.Buffer().text + narrow.size(), 'x',
                  static_cast<size_t>(end) - narrow.size());
      work.Buffer().text[end] = 0;
      work.Buffer().text[narrow.size()] = 0;
    }
    BSTR again = work.ToBstr();
    Check(again != nullptr);
    Check(WideString(again, SysStringLen(again)) == PlainWiden(narrow, utf8));
    SysFreeString(again);
  }
  SysFreeString(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = input[0];
  const bool utf8 = (control & 1) != 0;
  if (std::setlocale(LC_ALL, utf8 ? "C.UTF-8" : "C") == nullptr) return 0;
  const std::string bytes(reinterpret_cast<const char*>(input + 1), size - 1);
  WideString text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<WCHAR>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  const size_t capacity = static_cast<size_t>(control >> 1) * bytes.size() / 64;
  CheckRuns(text, bytes);
  CheckPatternScan(bytes, control >> 3);
  CheckConversions(text, bytes, utf8, capacity);
  CheckWorkingText(bytes, utf8, control >> 1);
  return 0;
}
