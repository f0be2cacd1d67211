// The locale's character set as the ANSI code page: UTF-8 both ways, and the C locale's bytes
// widened one to one.
#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <string>

#include "platform/CodePages.h"

namespace {

// Converts short texts between narrow bytes and UTF-16 units under a chosen locale and compares
// the results with expectations spelled out byte by byte. The locale set here is shared by the
// whole process, so a scope object installs it and puts the former one back on leaving, also when
// a failed assertion returns early. Scopes may nest, because local objects are destroyed in
// reverse order. Tests that need C.UTF-8 skip themselves where that locale is not installed.
class LocaleScope {
 public:
  // With a null name setlocale only reports the current locale. The result is copied into a string
  // before the next setlocale call, which may overwrite the storage it points to.
  explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    // A failed setlocale leaves the locale as it was, so the destructor's restore does no harm
    // then.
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
  // A hex escape takes every hex digit that follows it, so the literal is split between \xFF and
  // "b".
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
    // One unit more than the text converts to is refused: the count must match, it is not a
    // capacity. "plain ascii" gives 11 units, so 12 fails.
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
  // The lone surrogates are built from numbers because a literal cannot name them. Only the
  // surrogate becomes "?"; the "x" after it is kept.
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
  // 0x20AC is above 0xFF and has no single byte to go to, so it comes back as "?".
  const WideString wide{'A', 0xE9, 0x20AC};
  ASSERT_TRUE(WideToAnsi(CodePage::System, wide.data(), wide.size(), back));
  EXPECT_EQ(back, "A\xE9?");
}

TEST(CodePages, TheCharacterSetFollowsTheLocaleFromOneConversionToTheNext) {
  const WideString text{'e', 0xE9};
  const auto narrow = [&] {
    std::string out;
    EXPECT_TRUE(WideToAnsi(CodePage::Thread, text.data(), text.size(), out));
    return out;
  };
  // The second round switches from UTF-8 back to C, which would expose a character set remembered
  // from an earlier conversion.
  for (int round = 0; round < 2; ++round) {
    {
      LocaleScope plain("C");
      EXPECT_EQ(narrow(), "e\xE9");
    }
    LocaleScope utf8("C.UTF-8");
    if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(narrow(), "e\xC3\xA9");
  }
  // A thread's own locale counts too.
  LocaleScope plain("C");
  const locale_t own = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(own, nullptr);
  // The thread's locale takes precedence over the process-wide C locale still set by the scope
  // above.
  const locale_t before = uselocale(own);
  EXPECT_EQ(narrow(), "e\xC3\xA9");
  // The thread must leave the locale before it is freed.
  uselocale(before);
  freelocale(own);
  EXPECT_EQ(narrow(), "e\xE9");
}

// A page looked up once converts as the locale stood then, whatever it becomes after; ASCII is
// kept as it is by both character sets here.
TEST(CodePages, ALookedUpPageConvertsAsTheLocaleStoodThen) {
  const WideString text{'e', 0xE9};
  LocaleScope plain("C");
  const ConversionPage page = LookUpCodePage(CodePage::Thread);
  EXPECT_TRUE(page.asciiAsIs);
  LocaleScope utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  EXPECT_TRUE(LookUpCodePage(CodePage::Thread).asciiAsIs);
  std::string out;
  ASSERT_TRUE(WideToAnsi(page, text.data(), text.size(), out));
  EXPECT_EQ(out, "e\xE9");
  ASSERT_TRUE(WideToAnsi(CodePage::Thread, text.data(), text.size(), out));
  EXPECT_EQ(out, "e\xC3\xA9");
  WideString back;
  // A lone E9 is ill-formed in UTF-8, so getting 0xE9 back shows that the page still converts as
  // in the C locale.
  ASSERT_TRUE(AnsiToWide(page, "\xE9", 1, back));
  EXPECT_EQ(back, WideString{0xE9});
}

TEST(CodePages, OnePassConversionsStopAfterTheLastWholeCharacterThatFits) {
  LocaleScope utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  // "a", the euro sign (3 bytes), a pair (4 bytes), "b", then a 0 unit that ends the text.
  const WideString text{'a', 0x20AC, 0xD83D, 0xDE00, 'b', 0, 'c'};
  struct Case {
    size_t capacity;
    bool whole;
    size_t units;
    std::string bytes;
  };
  // The characters take 1, 3, 4 and 1 bytes, 9 in all. With room for 7, "a" and the euro sign use
  // 4 and the pair does not fit in the remaining 3, so 2 units are consumed. The pair counts as
  // two units, hence 4 at capacity 8.
  const Case cases[] = {
      {9, true, 5,
       "a\xE2\x82\xAC\xF0\x9F\x98\x80"
       "b"},
      {20, true, 5,
       "a\xE2\x82\xAC\xF0\x9F\x98\x80"
       "b"},
      {8, false, 4, "a\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {7, false, 2, "a\xE2\x82\xAC"},
      {3, false, 1, "a"},
      {0, false, 0, ""},
  };
  for (const Case& c : cases) {
    std::string out(c.capacity, '#');
    // Starting values that no case expects show that both counts are written, even when nothing
    // fits.
    size_t units = 99;
    size_t bytes = 99;
    EXPECT_EQ(WideToAnsiUntilZero(CodePage::Thread, text.data(), text.size(), out.data(),
                                  c.capacity, units, bytes),
              c.whole)
        << c.capacity;
    EXPECT_EQ(units, c.units) << c.capacity;
    EXPECT_EQ(out.substr(0, bytes), c.bytes) << c.capacity;
  }
  // Bytes to units: each byte gives at most one unit.
  const std::string bytes = "a\xE2\x82\xAC\xFF";
  WCHAR wide[5];
  size_t units = 0;
  // These 5 bytes give 3 units: room for 2 fails, while room for as many units as there are bytes
  // is enough without measuring first.
  EXPECT_FALSE(AnsiToWideAtMost(CodePage::Thread, bytes.data(), bytes.size(), wide, 2, units));
  ASSERT_TRUE(AnsiToWideAtMost(CodePage::Thread, bytes.data(), bytes.size(), wide, 5, units));
  EXPECT_EQ(WideString(wide, units), (WideString{'a', 0x20AC, 0xFFFD}));
}

}  // namespace
