/*
 * Decodes a raw font record into a FontRequest, field by field at the font_record offsets, with
 * the numbers read little-endian.
 */
#include "core/LittleEndian.h"
#include "platform/GlyphLibrary.h"
#include "standins/LETTRAST/TextRenderer.h"

FontRequest ReadFontRecord(const uint8_t* record) {
  FontRequest font;
  if (record == nullptr) return font;
  namespace f = font_record;
  font.height = static_cast<int32_t>(ReadU32(record + f::kHeight));
  font.width = static_cast<int32_t>(ReadU32(record + f::kWidth));
  font.escapement = static_cast<int32_t>(ReadU32(record + f::kEscapement));
  font.orientation = static_cast<int32_t>(ReadU32(record + f::kOrientation));
  font.weight = static_cast<int32_t>(ReadU32(record + f::kWeight));
  // The three style bytes count as set for any nonzero value, not just 1.
  font.italic = record[f::kItalic] != 0;
  font.underline = record[f::kUnderline] != 0;
  font.strikeOut = record[f::kStrikeOut] != 0;
  font.charSet = record[f::kCharSet];
  font.outPrecision = record[f::kOutPrecision];
  font.clipPrecision = record[f::kClipPrecision];
  font.quality = record[f::kQuality];
  font.pitchAndFamily = record[f::kPitchAndFamily];
  // The bound stops one unit short of the field, so a name without a terminator yields
  // kFaceNameUnits - 1 units.
  for (size_t i = 0; i + 1 < f::kFaceNameUnits; ++i) {
    const uint16_t unit = ReadU16(record + f::kFaceName + 2 * i);
    if (unit == 0) break;
    font.faceName.push_back(unit);
  }
  return font;
}
