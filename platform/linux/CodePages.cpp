// Outside Windows both ANSI code pages are the character set of the process locale: UTF-8 is
// converted here, the C locale's ASCII is widened to Latin-1 (as a single-byte code page never
// fails), and any other character set goes through iconv. Runs of ASCII (of Latin-1, for the
// single-byte page) are converted many characters at a time (platform/TextRuns.h).
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/TextRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum class Charset { Utf8, Latin1, Other };

Charset Classify(const char* name) {
  if (*name == 0) return Charset::Latin1;
  if (strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0) return Charset::Utf8;
  if (strcmp(name, "ANSI_X3.4-1968") == 0 || strcasecmp(name, "ASCII") == 0 ||
      strcasecmp(name, "ISO-8859-1") == 0) {
    return Charset::Latin1;
  }
  return Charset::Other;
}

// The name of the character set that this thread's conversions saw last, with what it is.
struct SeenCharset {
  const char* address = nullptr;
  alignas(16) char text[16] = {};  // the name, zero-padded; names of 16 bytes or more are not kept
  size_t length = 0;
  Charset charset = Charset::Latin1;
};

// Whether `name` is the name seen: its bytes up to its terminator are those of the seen text.
inline bool SameName(const char* name, const SeenCharset& seen) {
#if defined(__SSE2__)
  // 16 bytes at once where they lie in the name's page, which a read cannot fault in; from the
  // terminator on they meet the seen text's terminator and padding, so a longer or shorter name
  // differs there.
  if ((reinterpret_cast<uintptr_t>(name) & 4095) <= 4096 - 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
    const __m128i text = _mm_load_si128(reinterpret_cast<const __m128i*>(seen.text));
    const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, text));
    const int needed = (2 << seen.length) - 1;  // the name's bytes and its terminator
    return (equal & needed) == needed;
  }
#endif
  for (size_t i = 0;; ++i) {
    if (name[i] != seen.text[i]) return false;
    if (name[i] == 0) return true;
  }
}

// The character set of this thread's locale. Its name is classified once, and again only when the
// locale gives another: the name's address and its text are both compared, since the data of a
// locale that was freed can make room for another's at the same address.
Charset LocaleCharset(const char*& name) {
  thread_local SeenCharset seen;
  name = nl_langinfo(CODESET);
  if (name == nullptr || *name == 0) {
    name = "";
    return Charset::Latin1;
  }
  if (name == seen.address && SameName(name, seen)) return seen.charset;
  const Charset charset = Classify(name);
  const size_t length = strlen(name);
  if (length < sizeof seen.text) {
    std::memset(seen.text, 0, sizeof seen.text);
    std::memcpy(seen.text, name, length);
    seen.address = name;
    seen.length = length;
    seen.charset = charset;
  }
  return charset;
}

// The character set of a conversion's page: the one looked up for it, else the locale's now.
inline Charset CharsetOf(const ConversionPage& page, const char*& name) {
  if (page.known) {
    name = page.name;
    return static_cast<Charset>(page.form);
  }
  return LocaleCharset(name);
}

constexpr size_t kTooMany = SIZE_MAX;

// Decodes UTF-8: an ill-formed sequence gives U+FFFD, and a sequence of k bytes never gives more
// than k units. Runs of ASCII are widened many bytes at a time. With `w` null it only counts the
// units; otherwise it writes them, and gives kTooMany as soon as they would pass `capacity`.
size_t DecodeUtf8(const unsigned char* s, size_t n, WCHAR* w, size_t capacity) {
  const char* const bytes = reinterpret_cast<const char*>(s);
  size_t units = 0;
  size_t i = 0;
  while (i < n) {
    if (w == nullptr) {
      const size_t run = AsciiByteRun(bytes + i, n - i);
      i += run;
      units += run;
    } else {
      const size_t run = WidenAsciiRun(bytes + i, std::min(n - i, capacity - units), w + units);
      i += run;
      units += run;
      if (i < n && s[i] < 0x80) return kTooMany;
    }
    if (i == n) break;
    const unsigned char c = s[i];
    uint32_t code;
    size_t extra;
    uint32_t minimum;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07, minimum = 0x10000;
    } else {
      extra = 0, code = 0xFFFD, minimum = 0;
    }
    size_t k = 1;
    for (; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) break;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    i += k;
    WCHAR put[2];
    size_t count = 1;
    if (k <= extra || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      put[0] = 0xFFFD;
    } else if (code >= 0x10000) {
      code -= 0x10000;
      put[0] = static_cast<WCHAR>(0xD800 + (code >> 10));
      put[1] = static_cast<WCHAR>(0xDC00 + (code & 0x3FF));
      count = 2;
    } else {
      put[0] = static_cast<WCHAR>(code);
    }
    if (w != nullptr) {
      if (capacity - units < count) return kTooMany;
      std::copy(put, put + count, w + units);
    }
    units += count;
  }
  return units;
}

// The code point at t[i] (a surrogate pair counts as one, a lone surrogate as '?') and the
// number of units it takes.
inline uint32_t CodePointAt(const WCHAR* t, size_t n, size_t i, size_t& units) {
  const uint32_t code = t[i];
  units = 1;
  if (code < 0xD800 || code >= 0xE000) return code;
  if (code < 0xDC00 && i + 1 < n && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000) {
    units = 2;
    return 0x10000 + ((code - 0xD800) << 10) + (t[i + 1] - 0xDC00);
  }
  return '?';
}

inline size_t Utf8Length(uint32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// The number of bytes that UTF-16 units encode to in UTF-8.
size_t Utf8Bytes(const WCHAR* t, size_t n) {
  size_t bytes = 0;
  size_t i = 0;
  while (i < n) {
    const size_t run = AsciiUnitRun(t + i, n - i);
    i += run;
    bytes += run;
    for (size_t units; i < n && t[i] >= 0x80; i += units)
      bytes += Utf8Length(CodePointAt(t, n, i, units));
  }
  return bytes;
}

// Writes the code point at t[i] as UTF-8 at out + o, within `capacity` bytes: the index after it,
// or kTooMany when it does not fit. The code point is past ASCII or the '?' of a lone surrogate.
inline size_t PutCodePoint(const WCHAR* t, size_t n, size_t& i, char* out, size_t o,
                           size_t capacity) {
  size_t units;
  const uint32_t code = CodePointAt(t, n, i, units);
  i += units;
  const size_t length = Utf8Length(code);
  if (capacity - o < length) return kTooMany;
  char* p = out + o;
  if (length == 1) {
    *p = static_cast<char>(code);
    return o + 1;
  }
  if (length == 2) {
    *p++ = static_cast<char>(0xC0 | (code >> 6));
  } else if (length == 3) {
    *p++ = static_cast<char>(0xE0 | (code >> 12));
    *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (code >> 18));
    *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  *p = static_cast<char>(0x80 | (code & 0x3F));
  return o + length;
}

// Encodes UTF-16 as UTF-8 into `capacity` bytes; a lone surrogate becomes '?'. The number of
// bytes, or kTooMany when they would pass the capacity.
size_t EncodeUtf8(const WCHAR* t, size_t n, char* out, size_t capacity) {
  size_t o = 0;
  size_t i = 0;
  while (i < n) {
    const size_t run = NarrowAsciiRun(t + i, std::min(n - i, capacity - o), out + o);
    i += run;
    o += run;
    if (i == n) break;
    if (t[i] < 0x80) return kTooMany;
    o = PutCodePoint(t, n, i, out, o, capacity);
    if (o == kTooMany) return kTooMany;
  }
  return o;
}

// As EncodeUtf8, for a text that ends at its first 0 unit or after n units: whether it all fitted,
// and how far it got in `units` and `bytes`. A 0 unit after a high surrogate leaves it lone, as
// the end of a text does.
bool EncodeUtf8UntilZero(const WCHAR* t, size_t n, char* out, size_t capacity, size_t& units,
                         size_t& bytes) {
  size_t o = 0;
  size_t i = 0;
  bool whole = true;
  while (i < n) {
    const size_t run = NarrowNonzeroAsciiRun(t + i, std::min(n - i, capacity - o), out + o);
    i += run;
    o += run;
    if (i == n || t[i] == 0) break;
    size_t next = i;
    const size_t end = t[i] < 0x80 ? kTooMany : PutCodePoint(t, n, next, out, o, capacity);
    if (end == kTooMany) {
      whole = false;
      break;
    }
    i = next;
    o = end;
  }
  units = i;
  bytes = o;
  return whole;
}

bool Iconv(const char* to, const char* from, const char* in, size_t inBytes, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(inBytes * 4 + 16, '\0');
  char* src = const_cast<char*>(in);
  char* dst = out.data();
  size_t left = out.size();
  const size_t r = iconv(cd, &src, &inBytes, &dst, &left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return false;
  out.resize(out.size() - left);
  return true;
}

}  // namespace

ConversionPage LookUpCodePage(CodePage page) {
  ConversionPage found(page);
  const Charset charset = LocaleCharset(found.name);
  found.form = static_cast<uint8_t>(charset);
  found.known = true;
  // Both convert ASCII to itself; iconv's character sets are not looked into.
  found.asciiAsIs = charset != Charset::Other;
  return found;
}

bool AnsiToWide(ConversionPage page, const char* bytes, size_t length, WideString& out) {
  out.clear();
  if (length == 0) return true;
  if (bytes == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      out.resize(length);
      out.resize(
          DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, out.data(), length));
      return true;
    case Charset::Latin1:
      out.resize(length);
      WidenBytes(bytes, length, out.data());
      return true;
    case Charset::Other: {
      std::string raw;
      if (!Iconv("UTF-16LE", name, bytes, length, raw)) return false;
      for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        out.push_back(static_cast<WCHAR>(static_cast<unsigned char>(raw[i]) |
                                         (static_cast<unsigned char>(raw[i + 1]) << 8)));
      }
      return true;
    }
  }
  return false;
}

bool WideToAnsi(ConversionPage page, const WCHAR* text, size_t length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  if (text == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      out.resize(Utf8Bytes(text, length));
      EncodeUtf8(text, length, out.data(), out.size());
      return true;
    case Charset::Latin1:
      out.resize(length);
      NarrowLatin1(text, length, out.data());
      return true;
    case Charset::Other: {
      std::string raw;
      raw.reserve(length * 2);
      for (size_t i = 0; i < length; ++i) {
        raw.push_back(static_cast<char>(text[i] & 0xFF));
        raw.push_back(static_cast<char>(text[i] >> 8));
      }
      std::string target = std::string(name) + "//TRANSLIT";
      return Iconv(target.c_str(), "UTF-16LE", raw.data(), raw.size(), out);
    }
  }
  return false;
}

bool WideToAnsiLength(ConversionPage page, const WCHAR* text, size_t length, size_t& bytes) {
  bytes = 0;
  if (length == 0) return true;
  if (text == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      bytes = Utf8Bytes(text, length);
      return true;
    case Charset::Latin1:
      bytes = length;
      return true;
    case Charset::Other: {
      std::string ansi;
      if (!WideToAnsi(page, text, length, ansi)) return false;
      bytes = ansi.size();
      return true;
    }
  }
  return false;
}

bool WideToAnsiInto(ConversionPage page, const WCHAR* text, size_t length, char* out,
                    size_t bytes) {
  if (length == 0) return bytes == 0;
  if (text == nullptr || out == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      return EncodeUtf8(text, length, out, bytes) == bytes;
    case Charset::Latin1:
      if (bytes != length) return false;
      NarrowLatin1(text, length, out);
      return true;
    case Charset::Other: {
      std::string ansi;
      if (!WideToAnsi(page, text, length, ansi) || ansi.size() != bytes) return false;
      std::copy(ansi.begin(), ansi.end(), out);
      return true;
    }
  }
  return false;
}

bool WideToAnsiUntilZero(ConversionPage page, const WCHAR* text, size_t bound, char* out,
                         size_t capacity, size_t& units, size_t& bytes) {
  units = 0;
  bytes = 0;
  if (bound == 0) return true;
  if (text == nullptr || (out == nullptr && capacity != 0)) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      return EncodeUtf8UntilZero(text, bound, out, capacity, units, bytes);
    case Charset::Latin1: {
      const size_t n = std::min(bound, capacity);
      units = NarrowNonzeroLatin1(text, n, out);
      bytes = units;
      return units < n || n == bound || text[n] == 0;
    }
    case Charset::Other:
      return false;
  }
  return false;
}

bool AnsiToWideAtMost(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                      size_t capacity, size_t& units) {
  units = 0;
  if (length == 0) return true;
  // Every byte gives a unit or is part of one.
  if (capacity == 0) return false;
  if (bytes == nullptr || out == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      units = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, out, capacity);
      return units != kTooMany;
    case Charset::Latin1:
      if (capacity < length) return false;
      WidenBytes(bytes, length, out);
      units = length;
      return true;
    case Charset::Other: {
      WideString wide;
      if (!AnsiToWide(page, bytes, length, wide) || wide.size() > capacity) return false;
      std::copy(wide.begin(), wide.end(), out);
      units = wide.size();
      return true;
    }
  }
  return false;
}

bool AnsiToWideLength(ConversionPage page, const char* bytes, size_t length, size_t& units) {
  units = 0;
  if (length == 0) return true;
  if (bytes == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      units = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, nullptr, 0);
      return true;
    case Charset::Latin1:
      units = length;
      return true;
    case Charset::Other: {
      WideString wide;
      if (!AnsiToWide(page, bytes, length, wide)) return false;
      units = wide.size();
      return true;
    }
  }
  return false;
}

bool AnsiToWideInto(ConversionPage page, const char* bytes, size_t length, WCHAR* out,
                    size_t units) {
  if (length == 0) return units == 0;
  if (bytes == nullptr || out == nullptr) return false;
  const char* name;
  switch (CharsetOf(page, name)) {
    case Charset::Utf8:
      return DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, out, units) == units;
    case Charset::Latin1:
      if (units != length) return false;
      WidenBytes(bytes, length, out);
      return true;
    case Charset::Other: {
      WideString wide;
      if (!AnsiToWide(page, bytes, length, wide) || wide.size() != units) return false;
      std::copy(wide.begin(), wide.end(), out);
      return true;
    }
  }
  return false;
}
