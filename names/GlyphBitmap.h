// The glyph bitmap export: a text rendered by the glyph library into a small grey-level bitmap,
// 4 bits a pixel, in the font that a second tagged-text document describes, and added to a
// document as three fields ("GLYPH_RealWidth", "GLYPH_Message", "GLYPH_RawData").
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DisplayDensity.h"
#include "platform/GlyphLibrary.h"
#include "platform/OleAutomation.h"
#include "platform/WideText.h"

// The font document's fields; a field that is missing or cannot be read keeps its default.
struct FontDocument {
  WideString faceName = ORVEX_W("Arial");
  bool debugOut = false;  // "DebugOut" exists: the bitmap is dumped with its text
  WideString debugText;
  int32_t height = 13;  // points
  int32_t width = 0;    // points
  int32_t weight = 0;
  int32_t italic = 0;  // not 0: set
  int32_t underline = 0;
  int32_t strikeOut = 0;
};

// Reads "FaceName", "DebugOut", "Height", "Width", "Weight", "Italic", "Underline" and
// "StrikeOut", in this order, each with its default when it cannot be read; a null or empty
// document gives every default.
FontDocument ReadFontDocument(BSTR fontDocument);

// The font record (platform/GlyphLibrary.h, a LOGFONTW) for a desktop of `density`: the height
// and width in points scaled to pixels (negative: character sizes), the flags 1 or 0, character
// set 1 (DEFAULT_CHARSET), quality 5 (CLEARTYPE_QUALITY), the face name in at most 31 units and a
// terminator.
void BuildFontRecord(const FontDocument& font, PixelDensity density,
                     uint8_t (&record)[font_record::kSize]);

// a * b / c rounded half away from zero, as the system's MulDiv; -1 when c is 0 or the result
// does not fit 32 bits.
int32_t ScaleRounded(int32_t a, int32_t b, int32_t c);

// rows by cols pixels, 4 bits a pixel: each row is `stride` pixels (cols rounded up to even),
// stride / 2 bytes; pixel (r, c) lies in byte r * stride / 2 + c / 2, in its high nibble for an
// even c.
struct GlyphBitmapLayout {
  int32_t rows = 0;
  int32_t cols = 0;
  uint64_t stride = 0;
  uint64_t bytes = 0;
};

// The layout of rows by cols; false for negative sizes and for a bitmap whose "GLYPH_RawData"
// field could never fit a document's capacity.
bool MakeGlyphBitmapLayout(int32_t rows, int32_t cols, GlyphBitmapLayout& layout);

// The debug image of a bitmap: rows * cols bytes, column by column (byte c * rows + r holds
// pixel (r, c)), each 4-bit value v as v * 16, but 15 as 255.
std::vector<uint8_t> GlyphDebugImage(const GlyphBitmapLayout& layout, const uint8_t* bitmap);

// Renders `text` (null: no text) and appends the three fields to *document, stopping at the
// first that fails; 1 when all three were appended. A null document pointer or a size that
// MakeGlyphBitmapLayout refuses: 0, before anything is allocated, rendered or appended.
int32_t AddBinaryGlyph(BSTR* document, const WCHAR* text, int32_t rows, int32_t cols,
                       BSTR fontDocument);
