/*
 * Checks a codec that keeps values as fields, <tag>value</tag> and a line end, in a text buffer of
 * fixed capacity. Appenders add a field piece by piece at the end of the text; extractors find the
 * pair of tags and turn what lies between into an int, a flag, a string or bytes. The tests mostly
 * run tables of cases through Document, which owns the storage that the codec writes into. They
 * pin down the edges: what stays behind when a piece does not fit, which tags match, and what an
 * output holds after a failed read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XMLFieldCodec.h"

namespace {

// A document's text in storage of exactly capacity characters plus the terminator (or the
// text's own length when longer), so that a write past it is caught by the sanitizers.
class Document {
 public:
  // A capacity of 6 gives 7 bytes of storage. A text longer than the capacity is still held whole,
  // which lets a test start from a document that is already over its limit.
  explicit Document(const std::string& text = "", int32_t capacity = kXMLDocumentCapacity)
      : storage_(std::max<size_t>(text.size(), static_cast<size_t>(capacity)) + 1) {
    // The extra character copied is the terminator, by which the codec finds the end of a plain
    // buffer's text.
    memcpy(storage_.data(), text.c_str(), text.size() + 1);
    buffer_ = {storage_.data(), capacity};
  }
  XMLTextBuffer& buffer() { return buffer_; }
  std::string text() const { return buffer_.text; }
  size_t offset(const char* at) const { return static_cast<size_t>(at - buffer_.text); }

 private:
  // buffer_ points into this vector, so the vector must not be resized after construction, and a
  // copied Document would still point at the storage of the first.
  std::vector<char> storage_;
  XMLTextBuffer buffer_;
};

// Builds the expected text independently of the appenders. Field("A", "42") is 3 + 2 + 4
// characters and the two of the line end, 11 in all.
std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

TEST(XMLAppend, WritesEachKindOfValue) {
  const uint8_t bytes[] = {0x0A, 0xFF};
  struct Case {
    const char* what;
    std::function<bool(XMLTextBuffer&)> append;
    std::string expected;
  };
  // A negative count of bytes is taken as none, which is why the null data beside it is accepted.
  // Of the special characters "<" and ">" are escaped and "&" is not. A space in a tag is written
  // as given.
  const Case cases[] = {
      {"int", [](XMLTextBuffer& d) { return XML_AppendInt(d, "A", 42); }, Field("A", "42")},
      {"negative int", [](XMLTextBuffer& d) { return XML_AppendInt(d, "A", -5); },
       Field("A", "-5")},
      {"lowest int", [](XMLTextBuffer& d) { return XML_AppendInt(d, "A", INT32_MIN); },
       Field("A", "-2147483648")},
      {"boolean 5", [](XMLTextBuffer& d) { return XML_AppendBoolean(d, "A", 5); }, Field("A", "1")},
      {"boolean 0", [](XMLTextBuffer& d) { return XML_AppendBoolean(d, "A", 0); }, Field("A", "0")},
      {"binary", [&](XMLTextBuffer& d) { return XML_AppendBinary(d, "A", bytes, 2); },
       Field("A", "0AFF")},
      {"binary of no bytes", [&](XMLTextBuffer& d) { return XML_AppendBinary(d, "A", bytes, 0); },
       Field("A", "")},
      {"binary of a negative count",
       [&](XMLTextBuffer& d) { return XML_AppendBinary(d, "A", nullptr, -3); }, Field("A", "")},
      {"text with <", [](XMLTextBuffer& d) { return XML_AppendString(d, "A", "a<b"); },
       Field("A", "a&lt;b")},
      {"text with > and &", [](XMLTextBuffer& d) { return XML_AppendString(d, "A", "x>&y"); },
       Field("A", "x&gt;&y")},
      {"empty text", [](XMLTextBuffer& d) { return XML_AppendString(d, "A", ""); }, Field("A", "")},
      {"null text", [](XMLTextBuffer& d) { return XML_AppendString(d, "A", nullptr); },
       Field("A", "")},
      {"tag with a space", [](XMLTextBuffer& d) { return XML_AppendInt(d, "A ", 1); },
       Field("A ", "1")},
  };
  for (const Case& c : cases) {
    // The document already holds a field, so a case also fails if the appender overwrites the text
    // or starts anywhere but at its end.
    Document document("<Z>0</Z>\r\n");
    EXPECT_TRUE(c.append(document.buffer())) << c.what;
    EXPECT_EQ(document.text(), "<Z>0</Z>\r\n" + c.expected) << c.what;
  }
}

TEST(XMLAppend, RefusesWithoutTouchingNullArguments) {
  Document document("<Z>0</Z>\r\n");
  const uint8_t byte = 1;
  EXPECT_FALSE(XML_AppendInt(document.buffer(), nullptr, 1));
  EXPECT_FALSE(XML_AppendString(document.buffer(), nullptr, "x"));
  EXPECT_FALSE(XML_AppendTag(document.buffer(), nullptr, true));
  // Null data with a positive count is refused before the opening tag is written. That differs
  // from data that does not fit, which leaves the opening tag behind.
  EXPECT_FALSE(XML_AppendBinary(document.buffer(), "A", nullptr, 1));
  EXPECT_EQ(document.text(), "<Z>0</Z>\r\n");
  // A buffer without text is refused by the appender, and the search finds nothing in it.
  XMLTextBuffer none{nullptr, kXMLDocumentCapacity};
  EXPECT_FALSE(XML_AppendBinary(none, "A", &byte, 1));
  EXPECT_EQ(XML_FindTag(none, "A", true, true), nullptr);
}

// The pieces of a field each fit or are refused on their own; the capacity may be reached
// exactly by every piece but the opening tag.
TEST(XMLAppend, TestsEachPieceAgainstTheCapacity) {
  const int32_t capacity = kXMLDocumentCapacity;
  const std::string field = Field("A", "42");  // 11 characters
  struct Case {
    size_t fill;
    bool whole;
    std::string appended;
  };
  // The pieces of this field have 3, 2 and 6 characters, the last with its line end. Filled to
  // capacity - 10, the document takes "<A>" and "42" up to capacity - 5, and the closing piece
  // would end one past the capacity. Filled to capacity - 3, "<A>" would end exactly at the
  // capacity, which the opening tag may not do.
  const Case cases[] = {
      {capacity - field.size(), true, field},           // ends at exactly the capacity
      {capacity - field.size() + 1, false, "<A>42"},    // the closing tag does not fit
      {capacity - 4, false, "<A>"},                     // the value does not fit
      {capacity - 3, false, ""},                        // the opening tag would reach it
      {static_cast<size_t>(capacity), false, ""},       // full
      {static_cast<size_t>(capacity) + 10, false, ""},  // held whole, longer than the capacity
  };
  for (const Case& c : cases) {
    const std::string before(c.fill, 'x');
    Document document(before, capacity);
    EXPECT_EQ(XML_AppendInt(document.buffer(), "A", 42), c.whole) << c.fill;
    // A refused piece does not take back those before it: after a false result the document may
    // end in an unfinished field.
    EXPECT_EQ(document.text(), before + c.appended) << c.fill;
  }
}

TEST(XMLAppend, CutsATextValueAfterTheLastPieceThatFitted) {
  // Room for "<A>" and three characters of value.
  Document document("", 6);
  // "<A>ab" takes 5 of the 6 characters. The escape for "<" needs 4 and is written whole or not at
  // all, so one character stays unused.
  EXPECT_FALSE(XML_AppendString(document.buffer(), "A", "ab<c"));
  EXPECT_EQ(document.text(), "<A>ab");
  // With 9 characters the escape ends exactly at the capacity, and the "c" after it is refused.
  Document exact("", 9);
  EXPECT_FALSE(XML_AppendString(exact.buffer(), "A", "ab<c"));
  EXPECT_EQ(exact.text(), "<A>ab&lt;");
}

TEST(XMLAppend, WritesBinaryDigitsAllOrNothing) {
  const uint8_t bytes[] = {1, 2, 3};
  Document document("", 8);  // "<A>" and 5 digits: not the 6 of three bytes
  // Two of the three bytes would fit, but the room for the 6 digits is tested as a whole before
  // the first is written.
  EXPECT_FALSE(XML_AppendBinary(document.buffer(), "A", bytes, 3));
  EXPECT_EQ(document.text(), "<A>");
  // A count whose digits overflow 32 bits is refused without reading a byte of the data.
  Document large("", kXMLDocumentCapacity);
  // Twice INT32_MAX is 4294967294, which wraps to -2 in a signed 32-bit int and would then seem to
  // fit. The array has just three bytes, so reading by that count would run far past it.
  EXPECT_FALSE(XML_AppendBinary(large.buffer(), "A", bytes, INT32_MAX));
  EXPECT_EQ(large.text(), "<A>");
}

TEST(XMLFindTag, MatchesTagsByTheTrimmingRules) {
  struct Case {
    const char* text;
    const char* tag;
    bool isOpening;
    bool wantStart;
    int offset;  // -1: not found
  };
  // A space before the ">" in the document is ignored, one after the "<" is not. In the tag asked
  // for, a leading space is dropped and a trailing one counts, so "A " matches "<A >" but not
  // "<A>". An empty or blank tag finds nothing. With wantStart the result is the offset of the
  // "<", otherwise the one just past the ">": in "<A >7</A >" the opening tag gives 0 or 4, the
  // closing one 5 or 10.
  const Case cases[] = {
      {"<A >7</A >", "A", true, false, 4},
      {"<A >7</A >", "A", false, true, 5},
      {"<A >7</A >", "A", true, true, 0},
      {"<A >7</A >", "A", false, false, 10},
      {"< A>7</ A>", "A", true, false, -1},
      {"< A>7</ A>", "A", false, true, -1},
      {"<A>7</A>", " A", true, false, 3},
      {"<A>7</A>", "A ", true, false, -1},
      {"<A >7</A >", "A ", true, false, 4},
      {"<AB>1</AB><A>2</A>", "A", true, true, 10},
      {"<AB>1</AB><A>2</A>", "A", false, true, 14},
      {"<A>1</A><A>2</A>", "A", true, false, 3},
      {"<a>1</a>", "A", true, false, -1},
      {"A>1</A>", "A", true, false, -1},   // no "<" inside the text
      {"/A>", "A", false, true, -1},       // no "</" inside the text
      {"<A>1x/A>", "A", false, true, -1},  // "/" without "<"
      {"<A", "A", true, false, -1},        // no ">" after the name
      {"<A</A>", "A", false, true, 2},     // the opening candidate's name runs to the ">"
      {"<A</A>", "A", true, false, -1},
      {"", "A", true, false, -1},
      {"<>1</>", "", true, false, -1},
      {"< >1</ >", "   ", true, false, -1},
  };
  for (const Case& c : cases) {
    Document document(c.text);
    // The result points into the document's own storage, so it is turned into an offset before it
    // is compared.
    const char* at = XML_FindTag(document.buffer(), c.tag, c.isOpening, c.wantStart);
    const int offset = at == nullptr ? -1 : static_cast<int>(document.offset(at));
    EXPECT_EQ(offset, c.offset) << c.text << " / '" << c.tag << "' " << c.isOpening << c.wantStart;
  }
}

// The search steps through long texts a block at a time: a tag is found wherever it stands
// relative to the blocks, past a longer name that begins with it.
TEST(XMLFindTag, FindsTheTagAtEveryPositionOfALongText) {
  for (const std::string tag : {"A", "AB", "Name", "F21844", "A_tag_of_twenty_chars"}) {
    // The first 40 rounds shift the field by 0 to 39 characters; the next 40 repeat the shifts
    // with the decoy in front. The characters after the field, 0 to 6 of them, vary its distance
    // from the end of the text.
    for (size_t pad = 0; pad < 80; ++pad) {
      // From 40 on, a longer name and a bare name come first.
      const std::string decoy = pad < 40 ? "" : "<" + tag + "s>0</" + tag + "s>" + tag + ">";
      const std::string before = std::string(pad % 40, 'x') + decoy;
      const std::string text = before + Field(tag, "7") + std::string(pad % 7, 'y');
      Document document(text);
      const char* start = XML_FindTag(document.buffer(), tag.c_str(), true, true);
      ASSERT_NE(start, nullptr) << tag << " " << pad;
      EXPECT_EQ(document.offset(start), before.size()) << tag << " " << pad;
      const char* close = XML_FindTag(document.buffer(), tag.c_str(), false, true);
      ASSERT_NE(close, nullptr) << tag << " " << pad;
      // The closing tag follows "<", the name, ">" and the one digit. With tag "A" and pad 41, one
      // "x" and a decoy of 12 characters put the opening tag at 13 and the closing one at 17.
      EXPECT_EQ(document.offset(close), before.size() + tag.size() + 3) << tag << " " << pad;
      int32_t value = 0;
      EXPECT_TRUE(XML_ExtractInt(document.buffer(), tag.c_str(), &value));
      EXPECT_EQ(value, 7) << tag << " " << pad;
    }
  }
}

TEST(XMLExtract, ReadsIntsAndBooleans) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that is not a digit, and values outside 32 bits are
  // clamped to the nearest limit. The cut after 19 characters comes before the conversion: 16
  // zeros and "12345" leave "123". A closing tag that stands before the opening one makes the
  // value empty, which counts as found and reads as 0.
  const Case cases[] = {
      {"<A></A>", 0},
      {"<A>12x</A>", 12},
      {"<A> -3</A>", -3},
      {"<A>\t+7</A>", 7},
      {"<A>x1</A>", 0},
      {"<A>2147483647</A>", INT32_MAX},
      {"<A>2147483648</A>", INT32_MAX},
      {"<A>-2147483648</A>", INT32_MIN},
      {"<A>-99999999999999999999999</A>", INT32_MIN},
      {"<A>9999999999999999999</A>", INT32_MAX},  // 19 digits: more than 64 bits hold
      {"<A>0000000000000000000123</A>", 0},       // only the first 19 characters count
      {"<A>000000000000000012345</A>", 123},
      {"</A><A>12</A>", 0},  // the closing tag comes first: the empty value
      {"<AB>1</AB><A>2</A>", 2},
      {"<A>1</A><A>2</A>", 1},
  };
  for (const Case& c : cases) {
    Document document(c.text);
    // Neither start value is an expected result, so a reader that returns true without writing
    // fails.
    int32_t value = -77;
    EXPECT_TRUE(XML_ExtractInt(document.buffer(), "A", &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    uint8_t flag = 77;
    EXPECT_TRUE(XML_ExtractBoolean(document.buffer(), "A", &flag)) << c.text;
    // The flag follows the number, not the presence of text: "12x" gives 1, while "x1" reads as 0
    // and gives 0.
    EXPECT_EQ(flag, c.value != 0 ? 1 : 0) << c.text;
  }
}

// The readers on a text of known length, in storage of exactly its characters (no terminator to
// read), give what they give on the terminated text.
TEST(XMLExtract, TextsOfKnownLengthReadAsTerminatedOnes) {
  const char* texts[] = {
      "",           "<A>12</A>",          "</A><A>12</A>",       "<A >3</A >",  "<A>1",
      "x<A>7</A>",  "<AB>1</AB><A>2</A>", "<A>&lt;4142&gt;</A>", "<A>0A0B</A>", "<A>1</A><A>2</A>",
      "<A <A>5</A>"};
  for (const char* text : texts) {
    for (const char* tag : {"A", " A ", "AB", "B", ""}) {
      const std::string where = std::string(text) + " / '" + tag + "'";
      Document document(text);
      // Holds the characters without a terminator, so a reader that looks past the length of the
      // view leaves the allocation and the sanitizers can see it.
      const std::vector<char> exact(text, text + strlen(text));
      const std::string_view view(exact.data(), exact.size());
      // Bit 0 is isOpening and bit 1 is wantStart, so the four values cover their combinations;
      // flags & 2 converts to true when it is 2.
      for (int flags = 0; flags < 4; ++flags) {
        const char* terminated = XML_FindTag(document.buffer(), tag, flags & 1, flags & 2);
        const char* known = XML_FindTag(view, tag, flags & 1, flags & 2);
        ASSERT_EQ(known == nullptr, terminated == nullptr) << where;
        if (known != nullptr) {
          // The two results point into different storage, so their distances from the start are
          // compared.
          EXPECT_EQ(known - exact.data(), terminated - document.buffer().text) << where;
        }
      }
      int32_t value = 0, known = 0;
      ASSERT_EQ(XML_ExtractInt(view, tag, &known), XML_ExtractInt(document.buffer(), tag, &value))
          << where;
      EXPECT_EQ(known, value) << where;
      uint8_t flag = 0, knownFlag = 0;
      ASSERT_EQ(XML_ExtractBoolean(view, tag, &knownFlag),
                XML_ExtractBoolean(document.buffer(), tag, &flag));
      EXPECT_EQ(knownFlag, flag) << where;
      // Zeroed storage makes both outputs empty strings when the tag is missing and nothing is
      // written, so they can be compared whatever the result was.
      std::vector<char> out(kXMLExtractTextRoom), knownOut(kXMLExtractTextRoom);
      ASSERT_EQ(XML_ExtractString(view, tag, knownOut.data()),
                XML_ExtractString(document.buffer(), tag, out.data()));
      EXPECT_STREQ(knownOut.data(), out.data()) << where;
      uint8_t bytes[4] = {}, knownBytes[4] = {};
      ASSERT_EQ(XML_ExtractBinary(view, tag, knownBytes, 4),
                XML_ExtractBinary(document.buffer(), tag, bytes, 4));
      // Compared after a failed read too, since a bad digit can leave some bytes already written.
      EXPECT_EQ(memcmp(knownBytes, bytes, 4), 0) << where;
    }
  }
}

TEST(XMLExtract, MissingTagsWriteNothing) {
  // Both tags are needed: an opening tag without its closing one, or the reverse, counts as
  // missing. The start values show that a failed search leaves the outputs alone.
  for (const char* text : {"", "<A>1", "1</A>", "<B>1</B>", "<A>1</B>"}) {
    Document document(text);
    int32_t value = -77;
    uint8_t flag = 77;
    char out[kXMLExtractTextRoom] = "unchanged";
    uint8_t bytes[2] = {0xEE, 0xEE};
    EXPECT_FALSE(XML_ExtractInt(document.buffer(), "A", &value)) << text;
    EXPECT_FALSE(XML_ExtractBoolean(document.buffer(), "A", &flag)) << text;
    EXPECT_FALSE(XML_ExtractString(document.buffer(), "A", out)) << text;
    EXPECT_FALSE(XML_ExtractBinary(document.buffer(), "A", bytes, 2)) << text;
    EXPECT_EQ(value, -77);
    EXPECT_EQ(flag, 77);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(bytes[0], 0xEE);
  }
}

TEST(XMLExtract, DecodesOnlyTheTwoEscapes) {
  struct Case {
    const char* text;
    const char* value;
  };
  // An escape counts only with its semicolon, and "&amp;" and numeric references stay as they are.
  const Case cases[] = {
      {"<A></A>", ""},
      {"<A>&amp;</A>", "&amp;"},
      {"<A>x&lt;y</A>", "x<y"},
      {"<A>&lt;&gt;&gt;&lt;</A>", "<>><"},
      {"<A>&lt&gt</A>", "&lt&gt"},
      {"<A>&#60;</A>", "&#60;"},
      {"</A><A>12</A>", ""},
  };
  for (const Case& c : cases) {
    Document document(c.text);
    // Filled with "z" so that a missing terminator shows up as extra characters in the comparison.
    std::vector<char> out(kXMLExtractTextRoom, 'z');
    EXPECT_TRUE(XML_ExtractString(document.buffer(), "A", out.data())) << c.text;
    EXPECT_STREQ(out.data(), c.value) << c.text;
  }
  // The appenders do not escape "&", so a written "&lt;" reads back as "<".
  Document document;
  ASSERT_TRUE(XML_AppendString(document.buffer(), "A", "x&lt;y"));
  char out[kXMLExtractTextRoom];
  ASSERT_TRUE(XML_ExtractString(document.buffer(), "A", out));
  EXPECT_STREQ(out, "x<y");
}

TEST(XMLExtract, StopsTextAtTheLimitButFinishesAnEscapePair) {
  struct Case {
    std::string value;
    std::string expected;
  };
  const std::string a16383(16383, 'a');
  // The limit of 16384 characters is tested between passes, and one pass can decode "&lt;" and a
  // "&gt;" right after it. After 16383 characters that pair gives 16385, so the output needs room
  // for those and the terminator. A plain "b" in the same place reaches the limit, and the escape
  // behind it is dropped.
  const Case cases[] = {
      {std::string(20000, 'a'), std::string(16384, 'a')},
      {a16383 + "&lt;&gt;bbb", a16383 + "<>"},  // both escapes decoded in the last pass
      {a16383 + "&lt;bbb", a16383 + "<"},
      {a16383 + "b&lt;", a16383 + "b"},
  };
  for (const Case& c : cases) {
    Document document(Field("A", c.value));
    std::vector<char> out(kXMLExtractTextRoom, 'z');
    ASSERT_TRUE(XML_ExtractString(document.buffer(), "A", out.data()));
    EXPECT_EQ(std::string(out.data()), c.expected) << c.expected.size();
  }
}

TEST(XMLExtract, ReadsBinaryDigits) {
  struct Case {
    const char* text;
    int32_t maxBytes;
    bool result;
    std::vector<uint8_t> bytes;  // the buffer afterwards, from 0xEE 0xEE 0xEE
  };
  // The length is tested before any digit, then the digits are read one by one, so a false result
  // can leave earlier bytes written: "01G0" stores 0x01 and fails at "G". True does not tell how
  // many bytes were stored, since an empty value also returns it and leaves the buffer as it was.
  const Case cases[] = {
      {"<A>0a1B</A>", 3, true, {0x0A, 0x1B, 0xEE}},
      {"<A>0A1</A>", 3, false, {0xEE, 0xEE, 0xEE}},   // odd length
      {"<A>0A1</A>", 0, false, {0xEE, 0xEE, 0xEE}},   // odd also counts with no byte wanted
      {"<A>AG</A>", 3, false, {0xA0, 0xEE, 0xEE}},    // a bad second digit: the high nibble stays
      {"<A>01G0</A>", 3, false, {0x01, 0xEE, 0xEE}},  // a bad first digit: its byte is untouched
      {"<A>0A1B</A>", 1, true, {0x0A, 0xEE, 0xEE}},
      {"<A>0AGG</A>", 1, true, {0x0A, 0xEE, 0xEE}},  // digits past maxBytes are not examined
      {"<A>0A1B</A>", -4, true, {0xEE, 0xEE, 0xEE}},
      {"<A></A>", 3, true, {0xEE, 0xEE, 0xEE}},
      {"</A><A>12</A>", 3, true, {0xEE, 0xEE, 0xEE}},
      {"<A> 0A</A>", 3, false, {0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    Document document(c.text);
    std::vector<uint8_t> bytes(3, 0xEE);
    EXPECT_EQ(XML_ExtractBinary(document.buffer(), "A", bytes.data(), c.maxBytes), c.result)
        << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(XMLFields, ReadBackWhatWasAppended) {
  Document document;
  // The bytes include zero and values above 0x7F: they are stored as the digits 007F80FF, so a
  // zero byte does not end the text.
  const uint8_t bytes[] = {0x00, 0x7F, 0x80, 0xFF};
  ASSERT_TRUE(XML_AppendInt(document.buffer(), "Count", -123456));
  ASSERT_TRUE(XML_AppendBoolean(document.buffer(), "Flag", 9));
  // The value contains tags of its own, which are escaped and so cannot be mistaken for fields.
  // Its "&" is written unescaped and survives because no escape begins there.
  ASSERT_TRUE(XML_AppendString(document.buffer(), "Name", "<b>x</b> & y"));
  ASSERT_TRUE(XML_AppendBinary(document.buffer(), "Data", bytes, 4));
  int32_t count = 0;
  uint8_t flag = 0;
  char name[kXMLExtractTextRoom];
  uint8_t data[4] = {};
  // The four fields share one document, so each read must find its own tag past or before the
  // others.
  EXPECT_TRUE(XML_ExtractInt(document.buffer(), "Count", &count));
  EXPECT_TRUE(XML_ExtractBoolean(document.buffer(), "Flag", &flag));
  EXPECT_TRUE(XML_ExtractString(document.buffer(), "Name", name));
  EXPECT_TRUE(XML_ExtractBinary(document.buffer(), "Data", data, 4));
  EXPECT_EQ(count, -123456);
  // Appended as 9 but read as 1: a flag is reduced to 0 or 1 when it is written.
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(name, "<b>x</b> & y");
  EXPECT_EQ(memcmp(data, bytes, 4), 0);
}

}  // namespace
