// Outside Windows both ANSI code pages are the character set of the process locale: UTF-8 is
// converted here, the C locale's ASCII is widened to Latin-1 (as a single-byte code page never
// fails), and any other character set goes through iconv.
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cstring>

#include "platform/CodePages.h"

namespace {

enum class Charset { Utf8, Latin1, Other };

Charset LocaleCharset(const char*& name) {
  name = nl_langinfo(CODESET);
  if (name == nullptr || *name == 0) return Charset::Latin1;
  if (strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0) return Charset::Utf8;
  if (strcmp(name, "ANSI_X3.4-1968") == 0 || strcasecmp(name, "ASCII") == 0 ||
      strcasecmp(name, "ISO-8859-1") == 0) {
    return Charset::Latin1;
  }
  return Charset::Other;
}

// Decodes UTF-8: an ill-formed sequence gives U+FFFD, and a sequence of k bytes never gives more
// than k units. Runs of ASCII are copied straight. With `w` null it only counts the units.
size_t DecodeUtf8(const unsigned char* s, size_t n, WCHAR* w) {
  size_t units = 0;
  auto put = [&](uint32_t unit) {
    if (w != nullptr) w[units] = static_cast<WCHAR>(unit);
    ++units;
  };
  size_t i = 0;
  while (i < n) {
    if (w != nullptr) {
      while (i < n && s[i] < 0x80)
        w[units++] = s[i++];
    } else {
      while (i < n && s[i] < 0x80)
        ++units, ++i;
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
      put(0xFFFD);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) break;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    i += k;
    if (k <= extra || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      put(0xFFFD);
    } else if (code >= 0x10000) {
      code -= 0x10000;
      put(0xD800 + (code >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(code);
    }
  }
  return units;
}

void DecodeUtf8(const unsigned char* s, size_t n, WideString& out) {
  out.resize(n);
  out.resize(DecodeUtf8(s, n, out.data()));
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

// Encodes UTF-16 as UTF-8 into storage of the exact size; a lone surrogate becomes '?'.
void EncodeUtf8(const WCHAR* t, size_t n, std::string& out) {
  size_t bytes = 0;
  for (size_t i = 0, units; i < n; i += units)
    bytes += Utf8Length(CodePointAt(t, n, i, units));
  out.resize(bytes);
  char* o = out.data();
  for (size_t i = 0, units; i < n; i += units) {
    const uint32_t code = CodePointAt(t, n, i, units);
    if (code < 0x80) {
      *o++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *o++ = static_cast<char>(0xC0 | (code >> 6));
      *o++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (code >> 12));
      *o++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (code >> 18));
      *o++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (code & 0x3F));
    }
  }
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

bool AnsiToWide(CodePage, const char* bytes, size_t length, WideString& out) {
  out.clear();
  if (length == 0) return true;
  if (bytes == nullptr) return false;
  const char* name;
  switch (LocaleCharset(name)) {
    case Charset::Utf8:
      DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, out);
      return true;
    case Charset::Latin1:
      out.resize(length);
      for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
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

bool WideToAnsi(CodePage, const WCHAR* text, size_t length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  if (text == nullptr) return false;
  const char* name;
  switch (LocaleCharset(name)) {
    case Charset::Utf8:
      EncodeUtf8(text, length, out);
      return true;
    case Charset::Latin1:
      out.resize(length);
      for (size_t i = 0; i < length; ++i)
        out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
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

bool AnsiToWideLength(CodePage page, const char* bytes, size_t length, size_t& units) {
  units = 0;
  if (length == 0) return true;
  if (bytes == nullptr) return false;
  const char* name;
  switch (LocaleCharset(name)) {
    case Charset::Utf8:
      units = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), length, nullptr);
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

bool AnsiToWideInto(CodePage page, const char* bytes, size_t length, WCHAR* out, size_t units) {
  if (length == 0) return units == 0;
  if (bytes == nullptr || out == nullptr) return false;
  const char* name;
  switch (LocaleCharset(name)) {
    case Charset::Utf8: {
      const auto* s = reinterpret_cast<const unsigned char*>(bytes);
      if (DecodeUtf8(s, length, nullptr) != units) return false;
      DecodeUtf8(s, length, out);
      return true;
    }
    case Charset::Latin1:
      if (units != length) return false;
      for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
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
