// The locale's character set as the ANSI code page: UTF-8 both ways, and the C locale's bytes
// widened one to one.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/CodePages.h"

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

TEST(CodePages, Utf8DecodesAndReplacesIllFormedSequences) {
  LocaleScope utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  struct Case {
    std::string bytes;
    WideString units;
  };
  const Case cases[] = {
      {"plain ascii", WideString(u"plain ascii")},
      {"caf\xC3\xA9", WideString(u"caf\u00E9")},
      {"\xE2\x82\xAC", WideString(u"\u20AC")},
      {"\xF0\x9F\x98\x80", WideString(u"\U0001F600")},
      {"a\xFF"
       "b",
       WideString(u"a\uFFFDb")},
      {"\xC3", WideString(u"\uFFFD")},  // cut short at the end
      {"\xE2\x82"
       "x",
       WideString(u"\uFFFDx")},                 // cut short before ASCII
      {"\xC0\xAF", WideString(u"\uFFFD")},      // overlong: one replacement for the sequence
      {"\xED\xA0\x80", WideString(u"\uFFFD")},  // a surrogate
  };
  for (const Case& c : cases) {
    WideString out;
    ASSERT_TRUE(AnsiToWide(CodePage::Thread, c.bytes.data(), c.bytes.size(), out));
    EXPECT_EQ(out, c.units) << c.bytes;
    // The two-step form, into storage of the size it gives, converts the same.
    size_t units = 0;
    ASSERT_TRUE(AnsiToWideLength(CodePage::Thread, c.bytes.data(), c.bytes.size(), units));
    WideString sized(units, 0);
    ASSERT_TRUE(
        AnsiToWideInto(CodePage::Thread, c.bytes.data(), c.bytes.size(), sized.data(), units));
    EXPECT_EQ(sized, c.units) << c.bytes;
    EXPECT_FALSE(
        AnsiToWideInto(CodePage::Thread, c.bytes.data(), c.bytes.size(), sized.data(), units + 1));
  }
}

TEST(CodePages, Utf8EncodesPairsAndReplacesLoneSurrogates) {
  LocaleScope utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  struct Case {
    WideString units;
    std::string bytes;
  };
  const Case cases[] = {
      {WideString(u"caf\u00E9 \u20AC"), "caf\xC3\xA9 \xE2\x82\xAC"},
      {WideString(u"\U0001F600"), "\xF0\x9F\x98\x80"},
      {WideString(1, static_cast<WCHAR>(0xD800)) + u"x", "?x"},
      {WideString(1, static_cast<WCHAR>(0xDC00)), "?"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(WideToAnsi(CodePage::System, c.units.data(), c.units.size(), out));
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(CodePages, CLocaleWidensBytesOneToOne) {
  LocaleScope plain("C");
  ASSERT_TRUE(plain.ok());
  const std::string bytes = "A\xE9\xFF";
  WideString out;
  ASSERT_TRUE(AnsiToWide(CodePage::System, bytes.data(), bytes.size(), out));
  EXPECT_EQ(out, (WideString{'A', 0xE9, 0xFF}));
  std::string back;
  const WideString wide{'A', 0xE9, 0x20AC};
  ASSERT_TRUE(WideToAnsi(CodePage::System, wide.data(), wide.size(), back));
  EXPECT_EQ(back, "A\xE9?");
}

}  // namespace
