// Documents in a UTF-8 locale, whose characters past ASCII take several bytes: the working text
// grows past what one byte a unit would hold, and every field reads back whole.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ORVEXDLL.h"
#include "tests/support/HostStrings.h"

namespace {

class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

TEST(XMLCodePages, DocumentsOfCharactersOfSeveralBytesReadAndAppendWhole) {
  LocaleScope utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  // Short and long values, of 2, 3 and 4 bytes a character (the last a surrogate pair).
  const WideString pair{0xD83D, 0xDE00};
  for (size_t count : {1, 40, 3000}) {
    WideString accents(count, 0xE9);
    WideString ideographs(count, 0x4E2D);
    WideString faces;
    for (size_t i = 0; i < count; ++i)
      faces += pair;
    BSTR document = nullptr;
    const WideString values[] = {accents, ideographs, faces};
    const WCHAR* tags[] = {ORVEX_W("E"), ORVEX_W("I"), ORVEX_W("F")};
    for (size_t i = 0; i < 3; ++i) {
      BSTR before = document;
      ASSERT_EQ(_XML_AddString(&document, tags[i], values[i].c_str()), 1) << count;
      SysFreeString(before);
    }
    BSTR before = document;
    ASSERT_EQ(_XML_AddInt(&document, ORVEX_W("N"), 7), 1);
    SysFreeString(before);
    const WideString field = Wide("<N>7</N>\r\n");
    EXPECT_EQ(WideString(document).substr(SysStringLen(document) - field.size()), field);
    EXPECT_EQ(_XML_ParseInt(&document, ORVEX_W("N")), 7);
    for (size_t i = 0; i < 3; ++i) {
      BSTR text = nullptr;
      ASSERT_EQ(_XML_ParseString(&document, tags[i], &text), 1);
      EXPECT_EQ(WideString(text), values[i]) << count << " " << i;
      SysFreeString(text);
    }
    SysFreeString(document);
  }
}

// Tags go through the thread's character set as documents do: narrowed as they are when ASCII,
// else converted, with the replacement for a character that the set lacks, however long the tag.
TEST(XMLCodePages, TagsOfEveryKindFindTheirFields) {
  const WideString euro = Wide("A") + WCHAR(0x20AC);
  const WideString accent = Wide("caf") + WCHAR(0xE9);
  const WideString longAscii = Wide(std::string(70, 'T'));
  const WideString longAccents = Wide(std::string(40, 'T')) + WideString(30, 0xE9);
  struct Case {
    const char* locale;
    WideString tag;
    WideString documentTag;  // the tag as the document holds it
  };
  const Case cases[] = {
      {"C", euro, Wide("A?")},  // the C locale's Latin-1 has no euro sign
      {"C", accent, accent},
      {"C", longAscii, longAscii},
      {"C", longAccents, longAccents},
      {"C.UTF-8", euro, euro},
      {"C.UTF-8", accent, accent},
      {"C.UTF-8", longAscii, longAscii},
      {"C.UTF-8", longAccents, longAccents},
  };
  for (const Case& c : cases) {
    LocaleScope locale(c.locale);
    if (!locale.ok()) GTEST_SKIP() << "no " << c.locale << " locale";
    const WideString text = Wide("<") + c.documentTag + Wide(">41</") + c.documentTag +
                            Wide(">\r\n<") + c.tag + Wide(">42</") + c.tag + Wide(">\r\n");
    BSTR document = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(_XML_ParseInt(&document, c.tag.c_str()), 41)
        << c.locale << " " << Narrow(c.tag.c_str());
    BSTR before = document;
    ASSERT_EQ(_XML_AddInt(&document, c.tag.c_str(), 43), 1);
    SysFreeString(before);
    const WideString field =
        Wide("<") + c.documentTag + Wide(">43</") + c.documentTag + Wide(">\r\n");
    EXPECT_EQ(WideString(document).substr(SysStringLen(document) - field.size()), field)
        << c.locale;
    SysFreeString(document);
  }
}

}  // namespace
