/*
 * Checks three text conversions on fixed inputs: a dotted address to a 32-bit number with its
 * first group in the top byte, the test for text of nothing but spaces, and a byte field to wide
 * text. The tests share no state. Null is valid input to all three and gives 0, true and an empty
 * string.
 */
#include <gtest/gtest.h>

#include "core/TextConversions.h"
#include "tests/support/HostStrings.h"

namespace {

TEST(ParseIpAddress, FollowsTheGroupRules) {
  struct Case {
    const char* text;
    uint32_t address;
  };
  // A group keeps its low byte: 300 is 0x12C and leaves 0x2C. Missing groups count as 0 and a
  // fifth is dropped. The leading space makes an empty first group, which pushes the 4 out.
  const Case cases[] = {
      {"192.168.1.201", 0xC0A801C9}, {"10.1", 0x0A010000},
      {"1..2.3", 0x01000203},        {" 1.2.3.4", 0x00010203},
      {"300.0.0.1", 0x2C000001},     {"", 0},
      {"1.2.3.4.5", 0x01020304},     {"abc", 0},
      {"1.2.3.", 0x01020300},        {"99999999999.0.0.0", 0xFF000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseIpAddress(c.text), c.address) << c.text;
  EXPECT_EQ(ParseIpAddress(nullptr), 0u);
}

TEST(IsBlankText, OnlySpacesAreBlank) {
  EXPECT_TRUE(IsBlankText(ORVEX_W("")));
  EXPECT_TRUE(IsBlankText(ORVEX_W("   ")));
  EXPECT_TRUE(IsBlankText(nullptr));
  EXPECT_FALSE(IsBlankText(ORVEX_W("\t")));
  EXPECT_FALSE(IsBlankText(ORVEX_W("  a ")));
}

TEST(AnsiFieldToText, EndsAtNulAndDropsTrailingSpace) {
  const uint8_t abc[10] = {'A', 'B', 'C', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(Narrow(AnsiFieldToText(abc, 10).c_str()), "ABC");
  const uint8_t empty[10] = {0, 'X', 'Y'};
  EXPECT_EQ(AnsiFieldToText(empty, 10), WideString());
  const uint8_t inner[6] = {'A', ' ', 'B', 0, 'C', 'D'};
  EXPECT_EQ(Narrow(AnsiFieldToText(inner, 6).c_str()), "A B");
  const uint8_t full[4] = {'W', 'X', 'Y', 'Z'};
  EXPECT_EQ(Narrow(AnsiFieldToText(full, 4).c_str()), "WXYZ");
  const uint8_t tabs[4] = {'Q', '\t', '\r', '\n'};
  EXPECT_EQ(Narrow(AnsiFieldToText(tabs, 4).c_str()), "Q");
  EXPECT_EQ(AnsiFieldToText(full, 0), WideString());
  EXPECT_EQ(AnsiFieldToText(full, -5), WideString());
  EXPECT_EQ(AnsiFieldToText(nullptr, 4), WideString());
}

}  // namespace
