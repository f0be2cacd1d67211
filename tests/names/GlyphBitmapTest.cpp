// _XML_AddBinaryGlyph: the font document and its defaults, the font record handed to the glyph
// library, the bitmap's layout and size, the debug image and the three fields; and a rendered
// name written as a PNG file beside the tests, to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "ORVEXDLL.h"
#include "core/LittleEndian.h"
#include "names/GlyphBitmap.h"
#include "platform/GlyphLibrary.h"
#include "standins/LETTRAST/GlyphCalls.h"
#include "tests/names/NameBytes.h"
#include "tests/names/PngFile.h"
#include "tests/support/HostStrings.h"

namespace {

namespace f = font_record;

// The line break belongs to the field. The tests compare whole document texts, so the expected
// strings need it too.
std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

// The buffer starts as 0xEE, so that bytes the library did not fill stand out instead of passing
// for zeros.
std::vector<uint8_t> LastFontRecord() {
  std::vector<uint8_t> record(f::kSize, 0xEE);
  EXPECT_EQ(GlyphLastFontRecord(record.data(), static_cast<int32_t>(record.size())),
            static_cast<int32_t>(f::kSize));
  return record;
}

// Heights and widths are stored negated, so the 32 bits have to be read as signed.
int32_t I32(const std::vector<uint8_t>& record, size_t at) {
  return static_cast<int32_t>(ReadU32(record.data() + at));
}

// Stops at the first 0 unit, or at the end of the field if there is none, so a missing terminator
// cannot lead the loop out of the record.
WideString FaceName(const std::vector<uint8_t>& record) {
  WideString face;
  for (size_t i = 0; i < f::kFaceNameUnits; ++i) {
    const uint16_t unit = ReadU16(record.data() + f::kFaceName + 2 * i);
    if (unit == 0) break;
    face.push_back(static_cast<WCHAR>(unit));
  }
  return face;
}

// The reset before each test makes the call counts and the last recorded font record, text and
// dump belong to that test alone. The tests of plain functions above and below do without it.
class GlyphBitmap : public testing::Test {
 protected:
  void SetUp() override { GlyphCallsReset(); }
};

TEST(GlyphFontRecord, AnEmptyFontDocumentAt96PixelsPerInch) {
  // A null document and an empty one must give the same defaults.
  for (BSTR empty : {static_cast<BSTR>(nullptr), SysAllocString(ORVEX_W(""))}) {
    const FontDocument font = ReadFontDocument(empty);
    uint8_t record[f::kSize];
    BuildFontRecord(font, {96, 96}, record);
    const std::vector<uint8_t> bytes(record, record + f::kSize);
    // 13 * 96 / 72 is 17.33, rounded to 17 and stored negated.
    EXPECT_EQ(I32(bytes, f::kHeight), -17);  // 13 points
    EXPECT_EQ(I32(bytes, f::kWidth), 0);
    EXPECT_EQ(I32(bytes, f::kEscapement), 0);
    EXPECT_EQ(I32(bytes, f::kOrientation), 0);
    EXPECT_EQ(I32(bytes, f::kWeight), 0);
    EXPECT_EQ(bytes[f::kItalic] | bytes[f::kUnderline] | bytes[f::kStrikeOut], 0);
    EXPECT_EQ(bytes[f::kCharSet], 1);
    EXPECT_EQ(bytes[f::kOutPrecision] | bytes[f::kClipPrecision] | bytes[f::kPitchAndFamily], 0);
    EXPECT_EQ(bytes[f::kQuality], 5);
    EXPECT_EQ(FaceName(bytes), W(u"Arial"));
    EXPECT_FALSE(font.debugOut);
    SysFreeString(empty);
  }
}

TEST(GlyphFontRecord, TheFontDocumentsFields) {
  // The face name of 40 digits is too long on purpose. The flags 7 and -1 show that a nonzero
  // number is stored as exactly 1, and the empty "DebugOut" that the field's presence is enough.
  Bstr document(Field("FaceName", "0123456789012345678901234567890123456789") +
                Field("Height", "10") + Field("Width", "6") + Field("Weight", "700") +
                Field("Italic", "7") + Field("Underline", "-1") + Field("StrikeOut", "0") +
                Field("DebugOut", ""));
  const FontDocument font = ReadFontDocument(document.get());
  EXPECT_TRUE(font.debugOut);
  uint8_t record[f::kSize];
  // The two densities differ so that swapped axes would show: the height uses the second, 10 * 144
  // / 72 = 20, and the width the first, 6 * 120 / 72 = 10.
  BuildFontRecord(font, {120, 144}, record);
  const std::vector<uint8_t> bytes(record, record + f::kSize);
  EXPECT_EQ(I32(bytes, f::kHeight), -20);  // 10 points at 144: 20 pixels
  EXPECT_EQ(I32(bytes, f::kWidth), -10);   // 6 points at 120
  EXPECT_EQ(I32(bytes, f::kWeight), 700);
  EXPECT_EQ(bytes[f::kItalic], 1);
  EXPECT_EQ(bytes[f::kUnderline], 1);
  EXPECT_EQ(bytes[f::kStrikeOut], 0);
  // At most 31 units, and the terminator in the last of the 32.
  EXPECT_EQ(FaceName(bytes), W(u"0123456789012345678901234567890"));
  EXPECT_EQ(ReadU16(record + f::kFaceName + 62), 0);
}

TEST(GlyphFontRecord, ScalingRoundsHalfAwayFromZero) {
  struct Case {
    int32_t a, b, c, expected;
  };
  // The result is a * b / c. A half moves away from zero whatever the signs: 1 / 2 gives 1, and 3
  // / -2 gives -2. A zero divisor and a result beyond 32 bits both give -1, which is also an
  // ordinary result, as for -1 / 2. INT32_MAX * 72 / 72 must come back whole, so the product needs
  // more than 32 bits.
  for (const Case c : {Case{13, 96, 72, 17}, Case{-13, 96, 72, -17}, Case{1, 1, 2, 1},
                       Case{-1, 1, 2, -1}, Case{3, 1, -2, -2}, Case{5, 7, 0, -1},
                       Case{INT32_MAX, 2, 1, -1}, Case{INT32_MAX, 72, 72, INT32_MAX}}) {
    EXPECT_EQ(ScaleRounded(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST(GlyphDebugImage, ColumnByColumnWith15As255) {
  GlyphBitmapLayout layout;
  ASSERT_TRUE(MakeGlyphBitmapLayout(2, 3, layout));  // stride 4: two bytes a row
  // Two pixels a byte, the left one in the high half. Row 0 is 15, 14, 1 and row 1 is 2, 3, 4; the
  // last half byte of each row is padding, so the 5 must not appear in the image. Levels are
  // multiplied by 16, 14 giving 224, except that 15 becomes 255 and not 240.
  const uint8_t bitmap[] = {0xFE, 0x10, 0x23, 0x45};
  const std::vector<uint8_t> image = GlyphDebugImage(layout, bitmap);
  // Byte c * rows + r holds pixel (r, c).
  EXPECT_EQ(image, (std::vector<uint8_t>{255, 32, 224, 48, 16, 64}));
}

TEST_F(GlyphBitmap, SizesAndTheThreeFields) {
  struct Case {
    int32_t rows, cols;
    size_t bytes;
  };
  // Rows are padded to whole bytes, so 5 and 6 columns both take 3 bytes a row and 9 in all. A
  // size of 0 is valid and gives an empty bitmap.
  for (const Case c : {Case{3, 5, 9}, Case{3, 6, 9}, Case{0, 8, 0}, Case{4, 0, 0}, Case{1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " by " << c.cols);
    GlyphCallsReset();
    HostDocument document(Field("Z", "1"));
    EXPECT_EQ(_XML_AddBinaryGlyph(&document, ORVEX_W("AB"), c.rows, c.cols, nullptr), 1);
    EXPECT_EQ(GlyphCallCount(kGlyphRenderTextBitmap), 1u);
    EXPECT_EQ(GlyphCallCount(kGlyphDumpGlyphBitmap), 0u);  // no "DebugOut"
    // The bitmap as the glyph library renders it with the same font record.
    std::vector<uint8_t> record = LastFontRecord();
    // The spare byte gives the renderer a real buffer even when the bitmap has no bytes; it is cut
    // off again before the comparison.
    std::vector<uint8_t> bitmap(c.bytes + 1);
    int32_t width = -1;
    RenderTextBitmap(ORVEX_W("AB"), c.rows, c.cols, record.data(), bitmap.data(), &width);
    bitmap.resize(c.bytes);
    // The fields are appended behind what the document already held. "AB" appears as the hex
    // digits of its UTF-16LE bytes, 41 00 42 00.
    EXPECT_EQ(document.text(), Field("Z", "1") + Field("GLYPH_RealWidth", std::to_string(width)) +
                                   Field("GLYPH_Message", "41004200") +
                                   Field("GLYPH_RawData", Hex(bitmap)));
  }
  // A null text: an empty message, rendered as no text.
  HostDocument document;
  EXPECT_EQ(_XML_AddBinaryGlyph(&document, nullptr, 2, 2, nullptr), 1);
  EXPECT_EQ(document.text(), Field("GLYPH_RealWidth", "0") + Field("GLYPH_Message", "") +
                                 Field("GLYPH_RawData", "0000"));
}

TEST_F(GlyphBitmap, TheDesktopsDensityAndTheDebugDump) {
  Bstr font(Field("DebugOut", "") + Field("Italic", "7"));
  HostDocument document;
  EXPECT_EQ(_XML_AddBinaryGlyph(&document, ORVEX_W("Hi"), 12, 11, font.get()), 1);
  const std::vector<uint8_t> record = LastFontRecord();
  // The density depends on the machine that runs the test, so the expected height is calculated
  // from it rather than written as a number.
  const PixelDensity density = DesktopPixelDensity();
  EXPECT_EQ(I32(record, f::kHeight), -ScaleRounded(13, density.vertical, 72));
  EXPECT_EQ(record[f::kItalic], 1);
  // The dump gets the "DebugOut" text and the image of the bitmap that was added.
  int32_t rows = 0, cols = 0;
  // The dumped image has one byte a pixel and no padding, 132 bytes, while the bitmap below pads
  // 11 columns to 12 and takes 6 bytes a row, 72 in all.
  std::vector<uint8_t> image(12 * 11);
  ASSERT_EQ(GlyphLastDump(&rows, &cols, image.data(), static_cast<int32_t>(image.size())), 12 * 11);
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(cols, 11);
  EXPECT_EQ(GlyphLastText(kGlyphDumpGlyphBitmap, nullptr, 0), 0);
  std::vector<uint8_t> bitmap(12 * 6);
  RenderTextBitmap(ORVEX_W("Hi"), 12, 11, record.data(), bitmap.data(), nullptr);
  GlyphBitmapLayout layout;
  ASSERT_TRUE(MakeGlyphBitmapLayout(12, 11, layout));
  EXPECT_EQ(image, GlyphDebugImage(layout, bitmap.data()));
}

TEST_F(GlyphBitmap, RefusedSizesTouchNothing) {
  struct Case {
    int32_t rows, cols;
  };
  // Negative sizes, and bitmaps whose field no document could hold (1000 by 1000 needs a million
  // digits; INT32_MAX by 2 overflows a 32-bit count).
  for (const Case c : {Case{-1, 4}, Case{4, -1}, Case{1000, 1000}, Case{INT32_MAX, 2}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " by " << c.cols);
    HostDocument document(Field("Z", "1"));
    // Comparing the pointer as well as the result shows that the document was not even replaced by
    // an equal copy.
    const BSTR before = document.get();
    EXPECT_EQ(_XML_AddBinaryGlyph(&document, ORVEX_W("A"), c.rows, c.cols, nullptr), 0);
    EXPECT_EQ(document.get(), before);
    EXPECT_EQ(GlyphCallCount(0), 0u);
  }
  EXPECT_EQ(_XML_AddBinaryGlyph(nullptr, ORVEX_W("A"), 1, 1, nullptr), 0);
  EXPECT_EQ(GlyphCallCount(0), 0u);
}

TEST_F(GlyphBitmap, AFieldThatDoesNotFitStopsTheAppends) {
  // Room for "GLYPH_RealWidth" but not for the whole "GLYPH_Message".
  const std::string width = Field("GLYPH_RealWidth", "0");
  // The filler leaves room for the width field and 20 characters more. The message field needs 65:
  // 32 digits for the 8 letters, and 33 for its tags and line break. The call fails, but the width
  // field already added stays, so a failure here does not restore the document.
  const std::string start(524288 - width.size() - 20, 'x');
  HostDocument document(start);
  EXPECT_EQ(_XML_AddBinaryGlyph(&document, ORVEX_W("ABCDEFGH"), 0, 0, nullptr), 0);
  const std::string text = document.text();
  EXPECT_EQ(text.substr(0, start.size() + width.size()), start + width);
  EXPECT_EQ(text.find("GLYPH_RawData"), std::string::npos);
  EXPECT_EQ(text.find("</GLYPH_Message>"), std::string::npos);
}

TEST_F(GlyphBitmap, ARenderedNameWrittenAsAPicture) {
  const WideString name = W(u"Zo\u00EB \u00C5ngstr\u00F6m \u0416\u0430\u043D\u043D\u0430");
  const int32_t rows = 40, cols = 320;
  Bstr font(Field("Height", "18"));
  HostDocument document;
  ASSERT_EQ(_XML_AddBinaryGlyph(&document, name.c_str(), rows, cols, font.get()), 1);
  // With an even number of columns there is no padding, so a row is exactly cols / 2 bytes. The
  // index in the loop below relies on this too.
  std::vector<uint8_t> bitmap(rows * cols / 2);
  int32_t width = 0;
  RenderTextBitmap(name.c_str(), rows, cols, LastFontRecord().data(), bitmap.data(), &width);
  EXPECT_GT(width, 50);
  EXPECT_LE(width, cols);
  // 4-bit levels widened to 8 bits, one byte a pixel.
  std::vector<uint8_t> pixels(rows * cols);
  size_t ink = 0;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      const uint8_t byte = bitmap[r * cols / 2 + c / 2];
      const uint8_t level = c % 2 == 0 ? byte >> 4 : byte & 15;
      // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255, so full ink reaches 255 without a
      // special case.
      pixels[r * cols + c] = static_cast<uint8_t>(level * 17);
      ink += level != 0;
      if (c >= width) {
        EXPECT_EQ(level, 0) << "ink right of the width, at " << r << ", " << c;
      }
    }
  }
  // A loose lower limit, like the one on the width: it only shows that something was drawn, since
  // the exact shapes depend on the font.
  EXPECT_GT(ink, 200u);
  EXPECT_TRUE(WriteGreyPng("names-rendered-name.png", cols, rows, pixels));
}

}  // namespace
