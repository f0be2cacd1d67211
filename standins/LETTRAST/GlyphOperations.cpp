// The glyph-library stand-in: glyph records and name fields in a deterministic coding that a test
// can predict (GlyphCoding.h), and a real text renderer (TextRenderer.h).
//
// - A text needs the check when it holds a character above U+007F; it passes unless it holds a
//   character of the private-use area U+E000 to U+F8FF.
// - A glyph builder fills its areas for its cell count as GlyphCoding.h says; a cell count that
//   no record uses fills nothing.
// - The renderer draws the text in the font of the font record and stores the width it used.
// - Every call notes itself in the record of calls that the tests read (GlyphCalls.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/LittleEndian.h"
#include "platform/GlyphLibrary.h"
#include "standins/LETTRAST/GlyphCallRecord.h"
#include "standins/LETTRAST/GlyphCalls.h"
#include "standins/LETTRAST/GlyphCoding.h"
#include "standins/LETTRAST/TextRenderer.h"

namespace {

using glyph_coding::Builder;

std::vector<uint16_t> Units(const WCHAR* text) {
  std::vector<uint16_t> units;
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i)
    units.push_back(static_cast<uint16_t>(text[i]));
  return units;
}

void Build(Builder builder, const WCHAR* text, void* glyphArea, void* infoArea, void* word1,
           void* word2, int32_t cells) {
  const glyph_coding::AreaSizes sizes = glyph_coding::SizesFor(builder, cells);
  if (sizes.glyph == 0) return;
  const std::vector<uint16_t> units = Units(text);
  const size_t drawn = std::min(units.size(), static_cast<size_t>(cells));
  auto* glyph = static_cast<uint8_t*>(glyphArea);
  auto* info = static_cast<uint8_t*>(infoArea);
  const size_t share = sizes.glyph / static_cast<size_t>(cells);
  uint32_t sum = 0;
  for (size_t i = 0; i < drawn; ++i) {
    if (glyph != nullptr) glyph_coding::WriteCell(glyph + i * share, share, units[i]);
    if (info != nullptr && 2 * i + 1 < sizes.info) WriteU16(info + 2 * i, units[i]);
    sum += units[i];
  }
  if (word1 != nullptr) WriteU32(static_cast<uint8_t*>(word1), static_cast<uint32_t>(drawn));
  if (word2 != nullptr) WriteU32(static_cast<uint8_t*>(word2), sum);
}

}  // namespace

extern "C" {

uint8_t ORVEX_STDCALL TextNeedsCheck(const WCHAR* text) {
  glyph_calls::Note(kGlyphTextNeedsCheck, text);
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    if (text[i] > 0x7F) return 1;
  }
  return 0;
}

uint8_t ORVEX_STDCALL TextPassesCheck(const WCHAR* text) {
  glyph_calls::Note(kGlyphTextPassesCheck, text);
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    if (text[i] >= 0xE000 && text[i] <= 0xF8FF) return 0;
  }
  return 1;
}

void ORVEX_STDCALL MakeTextGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                 int32_t cells) {
  glyph_calls::Note(kGlyphMakeTextGlyph, text, cells);
  Build(Builder::kText, text, glyphArea, infoArea, nullptr, nullptr, cells);
}

void ORVEX_STDCALL MakeNameGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                 void* infoWord1, int32_t cells) {
  glyph_calls::Note(kGlyphMakeNameGlyph, text, cells);
  Build(Builder::kName, text, glyphArea, infoArea, infoWord1, nullptr, cells);
}

void ORVEX_STDCALL MakeNameGlyphEx2(const WCHAR* text, void* glyphArea, void* infoArea,
                                    void* infoWord1, void* infoWord2, int32_t cells,
                                    int32_t flags) {
  glyph_calls::Note(kGlyphMakeNameGlyphEx2, text, cells);
  glyph_calls::NoteFlags(flags);
  Build(Builder::kNameEx2, text, glyphArea, infoArea, infoWord1, infoWord2, cells);
}

void ORVEX_STDCALL MakeNameGlyphEx(const WCHAR* text, void* glyphArea, void* infoArea,
                                   void* infoWord1, void* infoWord2, int32_t cells) {
  glyph_calls::Note(kGlyphMakeNameGlyphEx, text, cells);
  Build(Builder::kNameEx, text, glyphArea, infoArea, infoWord1, infoWord2, cells);
}

void ORVEX_STDCALL RenderTextBitmap(const WCHAR* text, int32_t rows, int32_t cols,
                                    const void* fontRecord, void* bitmap, int32_t* realWidth) {
  glyph_calls::Note(kGlyphRenderTextBitmap, text);
  glyph_calls::NoteFontRecord(fontRecord);
  int32_t width = 0;
  if (rows > 0 && cols > 0 && bitmap != nullptr) {
    const int64_t stride = (static_cast<int64_t>(cols) + 1) & ~int64_t{1};
    auto* bytes = static_cast<uint8_t*>(bitmap);
    std::memset(bytes, 0, static_cast<size_t>(rows * stride / 2));
    const FontRequest font = ReadFontRecord(static_cast<const uint8_t*>(fontRecord));
    std::vector<uint8_t> grey(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
    width = RenderText(Units(text), font, rows, cols, grey.data());
    // The width used covers every column with ink, also a glyph that reaches past its advance.
    for (int32_t c = cols - 1; c >= width; --c) {
      bool ink = false;
      for (int32_t r = 0; r < rows && !ink; ++r)
        ink = grey[static_cast<size_t>(r) * cols + c] != 0;
      if (ink) {
        width = c + 1;
        break;
      }
    }
    // 4 bits a pixel, even columns in the high nibble; the padding column of an odd width stays
    // 0.
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < cols; ++c) {
        const uint8_t level =
            static_cast<uint8_t>((grey[static_cast<size_t>(r) * cols + c] * 15 + 127) / 255);
        uint8_t& byte = bytes[static_cast<size_t>(r) * static_cast<size_t>(stride / 2) + c / 2];
        byte =
            static_cast<uint8_t>(c % 2 == 0 ? (byte & 0x0F) | (level << 4) : (byte & 0xF0) | level);
      }
    }
  }
  if (realWidth != nullptr) *realWidth = width;
}

void ORVEX_STDCALL DumpGlyphBitmap(const WCHAR* text, int32_t rows, int32_t cols,
                                   const void* image) {
  glyph_calls::Note(kGlyphDumpGlyphBitmap, text);
  glyph_calls::NoteDump(rows, cols, image);
}

void ORVEX_STDCALL EncodeNameField(const WCHAR* text, void* field, int32_t units) {
  glyph_calls::Note(kGlyphEncodeNameField, text);
  if (field == nullptr || units <= 0) return;
  std::vector<uint16_t> name = Units(text);
  if (name.size() > static_cast<size_t>(units)) name.resize(static_cast<size_t>(units));
  glyph_coding::WriteNameField(static_cast<uint8_t*>(field), name, static_cast<size_t>(units));
}

void ORVEX_STDCALL DecodeNameField(const void* field, WCHAR* text, int32_t units) {
  glyph_calls::Note(kGlyphDecodeNameField, nullptr);
  if (field == nullptr || text == nullptr || units <= 0) return;
  const std::vector<uint16_t> name =
      glyph_coding::ReadNameField(static_cast<const uint8_t*>(field), static_cast<size_t>(units));
  for (size_t i = 0; i < name.size(); ++i)
    text[i] = static_cast<WCHAR>(name[i]);
  if (name.size() < static_cast<size_t>(units)) text[name.size()] = 0;
}

}  // extern "C"
