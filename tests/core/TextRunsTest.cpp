// The runs against plain loops, for runs that end before, at and after the blocks they are taken
// in, for each thing that ends them. The storage holds exactly the given length, followed by
// guard places that must stay untouched.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextRuns.h"
#include "platform/WideText.h"

namespace {

constexpr size_t kGuard = 8;
constexpr size_t kLengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63, 64, 65, 100};
// What ends a run: nothing, a 0 unit, the first unit past ASCII, past Latin-1, the last unit.
constexpr WCHAR kStops[] = {'a', 0, 0x80, 0x100, 0xFFFF};

template <typename T>
bool GuardKept(const std::vector<T>& storage, size_t length, T sentinel) {
  for (size_t i = length; i < storage.size(); ++i) {
    if (storage[i] != sentinel) return false;
  }
  return true;
}

TEST(TextRuns, UnitRunsEndWhereAPlainLoopEnds) {
  for (size_t length : kLengths) {
    for (size_t at = 0; at <= length; ++at) {
      for (WCHAR stop : kStops) {
        // Units of every kind of ASCII before the stop, Latin-1 and more after it.
        WideString text;
        for (size_t i = 0; i < length; ++i)
          text.push_back(static_cast<WCHAR>(i < at ? 'A' + i % 26 : 0xE9 + i));
        if (at < length) text[at] = stop;
        const std::string where = "length " + std::to_string(length) + ", stop " +
                                  std::to_string(stop) + " at " + std::to_string(at);
        size_t zero = 0, ascii = 0, nonzeroAscii = 0;
        while (zero < length && text[zero] != 0)
          ++zero;
        while (ascii < length && text[ascii] < 0x80)
          ++ascii;
        while (nonzeroAscii < length && text[nonzeroAscii] < 0x80 && text[nonzeroAscii] != 0)
          ++nonzeroAscii;

        EXPECT_EQ(NonzeroUnitRun(text.data(), length), zero) << where;
        EXPECT_EQ(AsciiUnitRun(text.data(), length), ascii) << where;
        std::vector<char> out(length + kGuard, '#');
        EXPECT_EQ(NarrowAsciiRun(text.data(), length, out.data()), ascii) << where;
        EXPECT_EQ(std::string(out.data(), ascii), std::string(text.begin(), text.begin() + ascii))
            << where;
        EXPECT_EQ(NarrowNonzeroAsciiRun(text.data(), length, out.data()), nonzeroAscii) << where;
        std::string latin1;
        for (WCHAR unit : text)
          latin1.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
        NarrowLatin1(text.data(), length, out.data());
        EXPECT_EQ(std::string(out.data(), length), latin1) << where;
        EXPECT_EQ(NarrowNonzeroLatin1(text.data(), length, out.data()), zero) << where;
        EXPECT_EQ(std::string(out.data(), zero), latin1.substr(0, zero)) << where;
        EXPECT_TRUE(GuardKept(out, length, '#')) << where;
      }
    }
  }
}

TEST(TextRuns, ByteRunsEndWhereAPlainLoopEnds) {
  for (size_t length : kLengths) {
    for (size_t at = 0; at <= length; ++at) {
      std::string bytes;
      for (size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<char>(i < at ? 'a' + i % 26 : 0x80 + i % 128));
      const std::string where = "length " + std::to_string(length) + ", at " + std::to_string(at);
      EXPECT_EQ(AsciiByteRun(bytes.data(), length), at) << where;
      std::vector<WCHAR> out(length + kGuard, 0x2323);
      EXPECT_EQ(WidenAsciiRun(bytes.data(), length, out.data()), at) << where;
      WidenBytes(bytes.data(), length, out.data());
      for (size_t i = 0; i < length; ++i)
        EXPECT_EQ(out[i], static_cast<unsigned char>(bytes[i])) << where;
      EXPECT_TRUE(GuardKept(out, length, WCHAR(0x2323))) << where;
    }
  }
}

TEST(TextRuns, ABstrsTextEndsAtItsFirstZeroUnitWithinItsBytes) {
  // An odd last byte is a unit of its own, whose high byte is the terminator's.
  const char bytes[] = {'<', 0, 'A', 0, '>', 0, 'B'};
  BSTR odd = SysAllocStringByteLen(bytes, sizeof bytes);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(BstrUnits(odd), 4u);
  EXPECT_EQ(BstrTextLength(odd), 4u);
  SysFreeString(odd);

  WideString text(ORVEX_W("<A>1"));
  text.push_back(0);
  text.append(ORVEX_W("</A>"));
  BSTR inner = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(BstrUnits(inner), text.size());
  EXPECT_EQ(BstrTextLength(inner), 4u);
  SysFreeString(inner);
  EXPECT_EQ(BstrTextLength(nullptr), 0u);
}

// Every occurrence that the standard search finds, over texts of two letters (so that most
// positions start or end as the pattern does) of lengths around the blocks, each in storage of
// exactly its length: from every start, and one scan taken from one occurrence to the next or in
// jumps, as the tag search takes it.
TEST(TextRuns, PatternScanFindsWhatFindFinds) {
  uint32_t seed = 12345;
  const auto letter = [&] {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % 5 == 0 ? 'b' : 'a';
  };
  for (size_t length : {0, 1, 2, 15, 16, 17, 20, 31, 32, 33, 47, 48, 49, 64, 65, 100, 131}) {
    for (size_t m : {0, 1, 2, 3, 4, 5, 8, 9, 16, 17, 20}) {
      for (int round = 0; round < 4; ++round) {
        std::vector<char> text(length);
        for (char& c : text)
          c = letter();
        std::string pattern;
        for (size_t i = 0; i < m; ++i)
          pattern.push_back(i == 0 || i + 1 == m ? 'a' : letter());
        // Every other round the pattern stands near the end, where the last block overlaps.
        if (round % 2 == 1 && m <= length)
          std::copy(pattern.begin(), pattern.end(), text.end() - m);
        const std::string_view view(text.data(), text.size());
        const std::string where = "length " + std::to_string(length) + ", pattern " + pattern;
        const auto find = [&](size_t from) {
          const size_t at = view.find(pattern, from);
          return at == std::string_view::npos ? kNoPosition : at;
        };
        for (size_t from = 0; from <= length + 1; ++from) {
          PatternScan scan(text.data(), text.size(), pattern.data(), m);
          EXPECT_EQ(scan.Next(from), find(from)) << where << ", from " << from;
        }
        for (size_t step : {1, 7, 33}) {
          PatternScan scan(text.data(), text.size(), pattern.data(), m);
          for (size_t from = 0; from <= length;) {
            const size_t at = scan.Next(from);
            ASSERT_EQ(at, find(from)) << where << ", from " << from << ", step " << step;
            if (at == kNoPosition) break;
            from = step == 1 ? at + 1 : from + step;
          }
        }
      }
    }
  }
}

TEST(TextRuns, TerminatedAsciiIsNarrowedUpToWhatEndsIt) {
  struct Case {
    WideString text;
    size_t capacity;
    size_t narrowed;
  };
  const Case cases[] = {
      {ORVEX_W("Name"), 8, 4},        {ORVEX_W("Name"), 4, 4}, {ORVEX_W("Name"), 3, 3},
      {{'A', 0x7F, 0x80, 'B'}, 8, 2}, {{'A', 0xE9}, 8, 1},     {WideString(), 8, 0},
  };
  for (const Case& c : cases) {
    char out[8] = {};
    EXPECT_EQ(NarrowTerminatedAscii(c.text.c_str(), out, c.capacity), c.narrowed);
    EXPECT_EQ(std::string(out, c.narrowed),
              std::string(c.text.begin(), c.text.begin() + c.narrowed));
  }
}

}  // namespace
