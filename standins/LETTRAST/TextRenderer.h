// The stand-in's text renderer: draws a text in the font of a font record into a grey-level
// image, on Linux with FreeType and a font that fontconfig finds, on Windows with GDI.
#pragma once

#include <cstdint>
#include <vector>

// The fields of a font record (platform/GlyphLibrary.h), as the renderer uses them.
struct FontRequest {
  int32_t height = 0;  // negative: the character height in pixels; positive: the cell height
  int32_t width = 0;   // 0: the face's own
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;  // 0: the face's own; 600 and above draw bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::vector<uint16_t> faceName;  // up to its terminator, at most 31 units
};

// The fields of the 92-byte record; a null record gives the defaults above.
FontRequest ReadFontRecord(const uint8_t* record);

// Draws `text` (UTF-16 units) from the left edge, centred in the rows, into `grey`: rows by
// cols pixels, row by row, 0 (background) to 255 (ink). Returns the width that the text takes, in
// pixels, at most cols. Draws nothing and returns 0 when no font can be had.
int32_t RenderText(const std::vector<uint16_t>& text, const FontRequest& font, int32_t rows,
                   int32_t cols, uint8_t* grey);
