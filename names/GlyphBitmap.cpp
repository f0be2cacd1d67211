/*
 * Renders a text into a bitmap of 4-bit pixels, in a font that a tagged-text document describes,
 * and appends the result to another such document. AddBinaryGlyph runs the steps: the layout comes
 * first, since the buffer and field sizes follow from it, then the font is read, turned into a
 * binary record and handed to the renderer. The caller's document is replaced once, at the very
 * end, so an early return leaves it as it was.
 */
#include "names/GlyphBitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/LittleEndian.h"
#include "xml/XMLDocumentFields.h"
#include "xml/XMLFieldCodec.h"
#include "xml/XMLTextBuffer.h"
#include "xml/XMLWorkingText.h"

namespace {

constexpr uint8_t kDefaultCharSet = 1;  // DEFAULT_CHARSET
constexpr uint8_t kClearTypeQuality = 5;
constexpr int32_t kPointsPerInch = 72;

void ReadInt(BSTR* document, const WCHAR* tag, int32_t& value) {
  int32_t read = 0;
  // A field that is missing or cannot be read leaves the value alone, so the defaults of
  // FontDocument stand.
  if (XML_ReadInt(document, tag, read) == XMLFieldRead::Read) value = read;
}

uint8_t Flag(int32_t value) {
  return value != 0 ? 1 : 0;
}

}  // namespace

FontDocument ReadFontDocument(BSTR fontDocument) {
  FontDocument font;
  // The XML readers want a BSTR pointer; this one points at the local parameter, not at the
  // caller's variable.
  BSTR* document = &fontDocument;
  WideString text;
  if (XML_ReadString(document, ORVEX_W("FaceName"), text) == XMLFieldRead::Read) {
    font.faceName = text;
  }
  if (XML_ReadString(document, ORVEX_W("DebugOut"), text) == XMLFieldRead::Read) {
    font.debugOut = true;
    font.debugText = text;
  }
  ReadInt(document, ORVEX_W("Height"), font.height);
  ReadInt(document, ORVEX_W("Width"), font.width);
  ReadInt(document, ORVEX_W("Weight"), font.weight);
  ReadInt(document, ORVEX_W("Italic"), font.italic);
  ReadInt(document, ORVEX_W("Underline"), font.underline);
  ReadInt(document, ORVEX_W("StrikeOut"), font.strikeOut);
  return font;
}

// Computes a * b / c, with -1 for a zero divisor or a result outside 32 bits. For 11 points at 96
// pixels per inch: 11 * 96 = 1056, plus half of 72 is 1092, and 1092 / 72 gives 15. With -11 the
// same magnitude gives -15.
int32_t ScaleRounded(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // Widened before multiplying, since the product of two 32-bit values can need 64 bits.
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
  // Rounded half away from zero: the half is added to the product's magnitude.
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = (product < 0 ? -product : product) + half;
  const int64_t divisor = c < 0 ? -static_cast<int64_t>(c) : c;
  const int64_t result = negative ? -(magnitude / divisor) : magnitude / divisor;
  if (result > std::numeric_limits<int32_t>::max() ||
      result < std::numeric_limits<int32_t>::min()) {
    return -1;
  }
  return static_cast<int32_t>(result);
}

void BuildFontRecord(const FontDocument& font, PixelDensity density,
                     uint8_t (&record)[font_record::kSize]) {
  namespace f = font_record;
  std::memset(record, 0, sizeof record);
  // Negated because a negative height in a Windows font record asks for the character height, not
  // the cell height: 11 points at 96 pixels per inch become -15.
  const int32_t height = -ScaleRounded(font.height, density.vertical, kPointsPerInch);
  const int32_t width = -ScaleRounded(font.width, density.horizontal, kPointsPerInch);
  WriteU32(record + f::kHeight, static_cast<uint32_t>(height));
  WriteU32(record + f::kWidth, static_cast<uint32_t>(width));
  WriteU32(record + f::kWeight, static_cast<uint32_t>(font.weight));
  record[f::kItalic] = Flag(font.italic);
  record[f::kUnderline] = Flag(font.underline);
  record[f::kStrikeOut] = Flag(font.strikeOut);
  record[f::kCharSet] = kDefaultCharSet;
  record[f::kQuality] = kClearTypeQuality;
  // One unit is held back so that a long face name still ends in a zero unit, left there by the
  // memset.
  const size_t units = std::min(font.faceName.size(), f::kFaceNameUnits - 1);
  for (size_t i = 0; i < units; ++i)
    WriteU16(record + f::kFaceName + 2 * i, static_cast<uint16_t>(font.faceName[i]));
}

bool MakeGlyphBitmapLayout(int32_t rows, int32_t cols, GlyphBitmapLayout& layout) {
  if (rows < 0 || cols < 0) return false;
  // Columns are rounded up to an even number so that each row fills whole bytes, two pixels to a
  // byte. 10 rows of 5 columns have a stride of 6, hence 60 digits and 30 bytes.
  const uint64_t stride = (static_cast<uint64_t>(cols) + 1) & ~uint64_t{1};
  // Two hexadecimal digits a byte: the field's value has rows * stride digits.
  const uint64_t digits = static_cast<uint64_t>(rows) * stride;
  if (XML_FieldSize(13, digits) > static_cast<uint64_t>(kXMLDocumentCapacity)) return false;
  layout = {rows, cols, stride, digits / 2};
  return true;
}

std::vector<uint8_t> GlyphDebugImage(const GlyphBitmapLayout& layout, const uint8_t* bitmap) {
  const size_t rows = static_cast<size_t>(layout.rows);
  const size_t cols = static_cast<size_t>(layout.cols);
  std::vector<uint8_t> image(rows * cols);
  for (size_t c = 0; c < cols; ++c) {
    for (size_t r = 0; r < rows; ++r) {
      // The bitmap lies row by row, the image column by column. With 2 rows and 3 columns the
      // stride is 4, so row 1, column 2 is the high half of byte 3 and goes to image index 5.
      const uint8_t byte = bitmap[r * (layout.stride / 2) + c / 2];
      const uint8_t v = c % 2 == 0 ? byte >> 4 : byte & 0x0F;
      // Scaling by 16 would take the top level only to 240, so 15 is set to 255 directly; 7
      // becomes 112.
      image[c * rows + r] = v == 15 ? 255 : static_cast<uint8_t>(v * 16);
    }
  }
  return image;
}

int32_t AddBinaryGlyph(BSTR* document, const WCHAR* text, int32_t rows, int32_t cols,
                       BSTR fontDocument) {
  GlyphBitmapLayout layout;
  if (document == nullptr || !MakeGlyphBitmapLayout(rows, cols, layout)) return 0;
  // RenderTextBitmap writes every byte; one byte more keeps the pointer valid for 0 rows.
  std::vector<uint8_t> bitmap(static_cast<size_t>(layout.bytes) + 1);
  const FontDocument font = ReadFontDocument(fontDocument);
  uint8_t record[font_record::kSize];
  BuildFontRecord(font, DesktopPixelDensity(), record);
  const WCHAR* const message = text != nullptr ? text : ORVEX_W("");
  int32_t realWidth = 0;
  RenderTextBitmap(message, rows, cols, record, bitmap.data(), &realWidth);
  if (font.debugOut) {
    const std::vector<uint8_t> image = GlyphDebugImage(layout, bitmap.data());
    DumpGlyphBitmap(font.debugText.c_str(), rows, cols, image.data());
  }

  // The three fields go into one working text, converted back into one new BSTR: the document
  // is replaced once, and no BSTR of the library's own is left behind between the appends.
  const size_t length = WideLength(text);
  if (length > static_cast<size_t>(kXMLDocumentCapacity)) return 0;
  std::vector<uint8_t> units(2 * length);
  for (size_t i = 0; i < length; ++i)
    WriteU16(&units[2 * i], static_cast<uint16_t>(text[i]));
  // Room for all three fields is reserved up front: 15 and 13 are the tag lengths, 11 the
  // characters of the longest int, -2147483648, and binary data takes two digits a byte.
  const uint64_t fields = XML_FieldSize(15, 11) + XML_FieldSize(13, 2 * uint64_t{units.size()}) +
                          XML_FieldSize(13, 2 * layout.bytes);
  XMLWorkingText work;
  if (!work.LoadForAppend(*document, fields)) return 0;
  XMLTextBuffer& buffer = work.Buffer();
  // Stopping at the first that fails; the pieces of it that fitted stay, as with any append.
  const bool whole =
      XML_AppendInt(buffer, "GLYPH_RealWidth", realWidth) &&
      XML_AppendBinary(buffer, "GLYPH_Message", units.data(), static_cast<int32_t>(units.size())) &&
      XML_AppendBinary(buffer, "GLYPH_RawData", bitmap.data(), static_cast<int32_t>(layout.bytes));
  BSTR replaced = work.ToBstr();
  if (replaced == nullptr) return 0;
  *document = replaced;
  // A 0 here differs from the earlier ones: the document has already been replaced and holds the
  // fields that fitted.
  return whole ? 1 : 0;
}
