// 128-bit numbers: the arithmetic, and the text forms in every radix in both directions.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HostStrings.h"
#include "users/UInt128Arithmetic.h"
#include "users/UInt128Text.h"

namespace {

// A word with all its bits set puts a borrow or a carry right at the edge between two words.
constexpr uint32_t kMax = 0xFFFFFFFFu;

// The least significant word comes first: Words(255, 0, 0, 0) is 255 and Words(0, 1, 0, 0) is
// 2^32. The last argument holds the top 32 bits, so a value reads back to front against its
// hexadecimal text.
UInt128 Words(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  return UInt128{{w0, w1, w2, w3}};
}

std::string Text(const UInt128& v, uint32_t radix) {
  const WideString text = UInt128ToText(v, radix);
  return Narrow(text.c_str());
}

// A caller that needs just the value leaves out consumed. The reading itself reports no error
// here: the count of digits taken is what tells a 0 that was read from a text with no digit.
UInt128 Read(const std::string& text, uint32_t radix, size_t* consumed = nullptr) {
  const WideString wide = Wide(text);
  const UInt128Reading reading = ReadUInt128Digits(WideView(wide), radix);
  if (consumed != nullptr) *consumed = reading.consumed;
  return reading.value;
}

TEST(UInt128Arithmetic, SubtractionCarriesTheBorrowAcrossWords) {
  // 2^64 - 1: word 1 is 0 too, so it has to pass the borrow on from word 0 to word 2, which drops
  // from 1 to 0.
  UInt128 a = Words(0, 0, 1, 0);
  EXPECT_EQ(SubtractUInt128(a, Words(1, 0, 0, 0)), 0u);
  EXPECT_EQ(a, Words(kMax, kMax, 0, 0));
  // b greater than a: the result wraps modulo 2^128 and the borrow is 1.
  UInt128 b = Words(5, 0, 0, 0);
  EXPECT_EQ(SubtractUInt128(b, Words(6, 0, 0, 0)), 1u);
  EXPECT_EQ(b, Words(kMax, kMax, kMax, kMax));
  UInt128 c = Words(7, 8, 9, 10);
  // c is both the number changed in place and the one subtracted, so the result must not depend on
  // the two being separate objects.
  EXPECT_EQ(SubtractUInt128(c, c), 0u);
  EXPECT_EQ(c, UInt128{});
}

TEST(UInt128Arithmetic, ComparisonLooksFromTheTopWord) {
  // 2^96 against 2^96 - 1, then 2^32 - 1 against 2^32: in both the lower words point the other
  // way, so a comparison that began at the bottom would give the wrong sign.
  EXPECT_EQ(CompareUInt128(Words(0, 0, 0, 1), Words(kMax, kMax, kMax, 0)), 1);
  EXPECT_EQ(CompareUInt128(Words(kMax, 0, 0, 0), Words(0, 1, 0, 0)), -1);
  EXPECT_EQ(CompareUInt128(Words(1, 2, 3, 4), Words(1, 2, 3, 4)), 0);
}

TEST(UInt128Arithmetic, DivisionWithRemainder) {
  struct Case {
    UInt128 dividend, divisor, quotient, remainder;
  };
  // In each row quotient * divisor + remainder gives back the dividend, also with divisor 0, where
  // the remainder is the whole dividend. For example 2^128 - 1 divided by 2^127 - 1 is 2, which
  // leaves 2^128 - 1 - (2^128 - 2) = 1.
  const Case cases[] = {
      {Words(255, 0, 0, 0), Words(16, 0, 0, 0), Words(15, 0, 0, 0), Words(15, 0, 0, 0)},
      {Words(kMax, kMax, kMax, kMax), Words(10, 0, 0, 0),
       Words(0x99999999, 0x99999999, 0x99999999, 0x19999999), Words(5, 0, 0, 0)},
      // Divisors of more than one word take the bit-by-bit division.
      {Words(kMax, kMax, kMax, kMax), Words(0, 1, 0, 0), Words(kMax, kMax, kMax, 0),
       Words(kMax, 0, 0, 0)},
      {Words(1, 2, 3, 4), Words(1, 2, 3, 4), Words(1, 0, 0, 0), UInt128{}},
      {Words(1, 2, 3, 4), Words(2, 2, 3, 4), UInt128{}, Words(1, 2, 3, 4)},
      {Words(0, 0, 0, 0x80000000), Words(0, 0, 0, 0x80000001), UInt128{},
       Words(0, 0, 0, 0x80000000)},
      {Words(kMax, kMax, kMax, kMax), Words(kMax, kMax, kMax, 0x7FFFFFFF), Words(2, 0, 0, 0),
       Words(1, 0, 0, 0)},
      // Division by 0 gives what the restoring division gives, not a fault.
      {Words(9, 8, 7, 6), UInt128{}, Words(kMax, kMax, kMax, kMax), Words(9, 8, 7, 6)},
  };
  for (const Case& c : cases) {
    UInt128 q, r;
    DivModUInt128(q, r, c.dividend, c.divisor);
    EXPECT_EQ(q, c.quotient) << Text(c.dividend, 16) << " / " << Text(c.divisor, 16);
    EXPECT_EQ(r, c.remainder) << Text(c.dividend, 16) << " / " << Text(c.divisor, 16);
  }
}

TEST(UInt128Text, WorkedExamplesInEveryRadix) {
  struct Case {
    UInt128 value;
    const char *decimal, *hexadecimal, *octal, *base36;
  };
  // Digits above 9 are written as capitals: 1000 is 27 * 36 + 28, so "RS" in radix 36. In octal
  // 2^128 - 1 starts with a 3, since 128 bits are 42 groups of three and two bits over.
  const Case cases[] = {
      {UInt128{}, "0", "0", "0", "0"},
      {Words(255, 0, 0, 0), "255", "FF", "377", "73"},
      {Words(36, 0, 0, 0), "36", "24", "44", "10"},
      {Words(1000, 0, 0, 0), "1000", "3E8", "1750", "RS"},
      {Words(kMax, kMax, kMax, kMax), "340282366920938463463374607431768211455",
       "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "3777777777777777777777777777777777777777777",
       "F5LXX1ZZ5PNORYNQGLHZMSP33"},
      {Words(0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567),
       "1512366075204170947332355369683137040", "123456789ABCDEFFEDCBA9876543210",
       "11064254742325715737773345651416625031020", "2FAPL4N1AZS9FHGHWZ46ARYO"},
  };
  for (const Case& c : cases) {
    const std::pair<uint32_t, const char*> forms[] = {
        {10, c.decimal}, {16, c.hexadecimal}, {8, c.octal}, {36, c.base36}};
    // Each form is checked both ways. The count must equal the text's length, or a reading that
    // stopped early on a correct prefix could go unnoticed.
    for (const auto& [radix, text] : forms) {
      SCOPED_TRACE(std::string(text) + " in radix " + std::to_string(radix));
      EXPECT_EQ(Text(c.value, radix), text);
      size_t consumed = 0;
      EXPECT_EQ(Read(text, radix, &consumed), c.value);
      EXPECT_EQ(consumed, std::string(text).size());
    }
  }
  EXPECT_EQ(Text(Words(kMax, kMax, kMax, kMax), 2), std::string(128, '1'));
  EXPECT_EQ(Text(Words(5, 0, 0, 0), 1), "");  // no such radix
}

TEST(UInt128Text, EveryRadixRoundTrips) {
  // Some of the values have words of 0 between or below set ones, where a conversion that skips
  // empty words would drop digits.
  const UInt128 values[] = {Words(1, 0, 0, 0), Words(0, 1, 0, 0), Words(12345, 0, 0x8000, 0),
                            Words(kMax, kMax, kMax, kMax), Words(0x9E3779B9, 7, 0, 0xC0000000)};
  for (uint32_t radix = 2; radix <= 36; ++radix) {
    for (const UInt128& v : values) {
      const std::string text = Text(v, radix);
      // None of the values is 0, so a leading '0' would be padding that the formatter should not
      // write.
      EXPECT_NE(text[0], '0') << radix;
      EXPECT_EQ(Read(text, radix), v) << text << " in radix " << radix;
    }
  }
}

TEST(UInt128Text, ReadingStopsAtTheFirstCharacterThatIsNoDigit) {
  struct Case {
    const char* text;
    uint32_t radix;
    UInt128 value;
    size_t consumed;
  };
  // Small and capital letters read alike. On overflow the value wraps, yet all digits are still
  // consumed, 39 in decimal and 33 in hexadecimal, so the count gives no sign of the overflow.
  const Case cases[] = {
      {"12ab", 10, Words(12, 0, 0, 0), 2},
      {" 12", 10, UInt128{}, 0},  // no blank is skipped
      {"-5", 10, UInt128{}, 0},
      {"", 10, UInt128{}, 0},
      {"ff", 16, Words(255, 0, 0, 0), 2},
      {"FF", 16, Words(255, 0, 0, 0), 2},
      {"0x1F", 16, UInt128{}, 1},  // "0", then the prefix's x stops it
      {"z", 36, Words(35, 0, 0, 0), 1},
      {"Rs", 36, Words(1000, 0, 0, 0), 2},
      {"789", 8, Words(7, 0, 0, 0), 1},
      // 2^128 wraps to 0; 2^128 + 5 to 5.
      {"340282366920938463463374607431768211456", 10, UInt128{}, 39},
      {"340282366920938463463374607431768211461", 10, Words(5, 0, 0, 0), 39},
      {"100000000000000000000000000000000", 16, UInt128{}, 33},
  };
  for (const Case& c : cases) {
    // No case consumes 99 characters, so a count that was not written would fail the check below.
    size_t consumed = 99;
    EXPECT_EQ(Read(c.text, c.radix, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

TEST(UInt128Text, FormatterPadsToItsWidthOnce) {
  UInt128Formatter octal;
  octal.radix = 8;
  // WriteUInt128 gives back a formatter whose text can be read in the same expression.
  EXPECT_EQ(Narrow(WriteUInt128(octal, Words(255, 0, 0, 0)).text.c_str()), "377");
  UInt128Formatter padded;
  padded.width = 6;
  padded.fill = '*';
  WriteUInt128(padded, Words(255, 0, 0, 0));
  // Width 6 less the three digits of 255 leaves three fill characters, put before the number by
  // default.
  EXPECT_EQ(Narrow(padded.text.c_str()), "***255");
  // The width goes back to 0 after one value, while the fill stays set.
  EXPECT_EQ(padded.width, 0u);
  WriteUInt128(padded, Words(7, 0, 0, 0));  // the width applied to the first value only
  // Text is appended, not replaced: "***255" followed by a bare "7".
  EXPECT_EQ(Narrow(padded.text.c_str()), "***2557");
  UInt128Formatter left;
  left.width = 4;
  left.adjust = TextAdjust::Left;
  left.fill = '.';
  WriteUInt128(left, Words(9, 0, 0, 0));
  EXPECT_EQ(Narrow(left.text.c_str()), "9...");
}

TEST(UInt128Text, SourceReadsFromItsPosition) {
  const WideString text = Wide("12ab");
  UInt128Source source{WideView(text)};
  // Starts out with every word set, so a word that the reading leaves alone would show.
  UInt128 value = Words(1, 1, 1, 1);
  ReadUInt128(source, value);
  EXPECT_EQ(value, Words(12, 0, 0, 0));
  // The position rests on the 'a', which is no decimal digit, and a later read goes on from there.
  EXPECT_EQ(source.position, 2u);
  EXPECT_FALSE(source.failed);
  // Nothing readable is left: 0, and the source does not fail.
  ReadUInt128(source, value);
  EXPECT_EQ(value, UInt128{});
  EXPECT_EQ(source.position, 2u);
  EXPECT_FALSE(source.failed);
  // The same position becomes readable once the radix allows letters: "ab" is 0xAB.
  source.radix = 16;
  ReadUInt128(source, value);
  EXPECT_EQ(value, Words(0xAB, 0, 0, 0));
  // A failed source reads nothing, but the value is still cleared first.
  UInt128Source failed{WideView(text), 0, 10, true};
  value = Words(1, 0, 0, 0);
  ReadUInt128(failed, value);
  EXPECT_EQ(value, UInt128{});
  // The text starts with readable digits, so it is the failed flag alone that keeps the position
  // at 0.
  EXPECT_EQ(failed.position, 0u);
}

}  // namespace
