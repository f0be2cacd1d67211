// The glyph-library stand-in: simple, deterministic glyph records that a test can predict.
//
// - A text needs the check when it holds a character above U+007F; it passes unless it holds a
//   character of the private-use area U+E000 to U+F8FF.
// - A glyph builder writes, for each of the first `cells` characters, the character's low byte
//   repeated across that character's share of the glyph area (area size / cells bytes); the info
//   area gets the characters' UTF-16 units, as many as fit; info word 1 the number of
//   characters drawn, info word 2 the sum of their units. The area sizes follow the records.
// - The bitmap renderer sets pixel (r, c) to (unit of the text at c modulo its length + r) mod 16
//   and stores the width used: the smaller of cols and 8 times the text's length.
// - A name field holds up to `units` UTF-16 units, little-endian.
#include <cstring>

#include "platform/GlyphLibrary.h"

namespace {

struct AreaSizes {
  int glyph;
  int info;
};

enum Builder { kText, kName, kNameEx2, kNameEx };

// The size of each builder's areas for a cell count; {0, 0} for counts no record uses.
AreaSizes SizesFor(Builder builder, int32_t cells) {
  switch (builder) {
    case kText:
      if (cells == 8) return {96, 10};
      if (cells == 20) return {240, 22};
      if (cells == 30) return {600, 60};
      break;
    case kName:
      if (cells == 24) return {384, 26};
      if (cells == 30) return {600, 60};
      break;
    case kNameEx2:
      if (cells == 24) return {384, 26};
      break;
    case kNameEx:
      if (cells == 24) return {384, 52};
      if (cells == 30) return {600, 60};
      break;
  }
  return {0, 0};
}

size_t Length(const WCHAR* text) {
  size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0)
      ++n;
  }
  return n;
}

void Build(Builder builder, const WCHAR* text, void* glyphArea, void* infoArea, void* word1,
           void* word2, int32_t cells) {
  const AreaSizes sizes = SizesFor(builder, cells);
  if (sizes.glyph == 0) return;
  const size_t length = Length(text);
  const size_t drawn = length < static_cast<size_t>(cells) ? length : static_cast<size_t>(cells);
  auto* glyph = static_cast<unsigned char*>(glyphArea);
  auto* info = static_cast<unsigned char*>(infoArea);
  const int share = sizes.glyph / cells;
  uint32_t sum = 0;
  for (size_t i = 0; i < drawn; ++i) {
    if (glyph != nullptr) std::memset(glyph + i * share, text[i] & 0xFF, share);
    if (info != nullptr && 2 * i + 1 < static_cast<size_t>(sizes.info)) {
      info[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
      info[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    sum += text[i];
  }
  auto put = [](void* word, uint32_t v) {
    if (word == nullptr) return;
    unsigned char* p = static_cast<unsigned char*>(word);
    for (int i = 0; i < 4; ++i)
      p[i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(word1, static_cast<uint32_t>(drawn));
  put(word2, sum);
}

}  // namespace

extern "C" {

uint8_t ORVEX_STDCALL TextNeedsCheck(const WCHAR* text) {
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    if (text[i] > 0x7F) return 1;
  }
  return 0;
}

uint8_t ORVEX_STDCALL TextPassesCheck(const WCHAR* text) {
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    if (text[i] >= 0xE000 && text[i] <= 0xF8FF) return 0;
  }
  return 1;
}

void ORVEX_STDCALL MakeTextGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                 int32_t cells) {
  Build(kText, text, glyphArea, infoArea, nullptr, nullptr, cells);
}

void ORVEX_STDCALL MakeNameGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                 void* infoWord1, int32_t cells) {
  Build(kName, text, glyphArea, infoArea, infoWord1, nullptr, cells);
}

void ORVEX_STDCALL MakeNameGlyphEx2(const WCHAR* text, void* glyphArea, void* infoArea,
                                    void* infoWord1, void* infoWord2, int32_t cells, int32_t) {
  Build(kNameEx2, text, glyphArea, infoArea, infoWord1, infoWord2, cells);
}

void ORVEX_STDCALL MakeNameGlyphEx(const WCHAR* text, void* glyphArea, void* infoArea,
                                   void* infoWord1, void* infoWord2, int32_t cells) {
  Build(kNameEx, text, glyphArea, infoArea, infoWord1, infoWord2, cells);
}

void ORVEX_STDCALL RenderTextBitmap(const WCHAR* text, int32_t rows, int32_t cols, const void*,
                                    void* bitmap, int32_t* realWidth) {
  if (rows <= 0 || cols <= 0 || bitmap == nullptr) {
    if (realWidth != nullptr) *realWidth = 0;
    return;
  }
  const size_t length = Length(text);
  const int32_t stride = (cols + 1) & ~1;
  auto* bytes = static_cast<unsigned char*>(bitmap);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < stride; ++c) {
      const unsigned unit = length == 0 ? 0 : text[static_cast<size_t>(c) % length];
      const unsigned pixel = (unit + static_cast<unsigned>(r)) & 0xF;
      unsigned char& byte = bytes[static_cast<size_t>(r) * (stride / 2) + c / 2];
      if (c % 2 == 0) {
        byte = static_cast<unsigned char>(pixel << 4);
      } else {
        byte = static_cast<unsigned char>(byte | pixel);
      }
    }
  }
  if (realWidth != nullptr) {
    const int64_t wanted = static_cast<int64_t>(length) * 8;
    *realWidth = static_cast<int32_t>(wanted < cols ? wanted : cols);
  }
}

void ORVEX_STDCALL DumpGlyphBitmap(const WCHAR*, int32_t, int32_t, const void*) {}

void ORVEX_STDCALL EncodeNameField(const WCHAR* text, void* field, int32_t units) {
  if (field == nullptr || units <= 0) return;
  auto* bytes = static_cast<unsigned char*>(field);
  const size_t length = Length(text);
  for (int32_t i = 0; i < units && static_cast<size_t>(i) < length; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
}

void ORVEX_STDCALL DecodeNameField(const void* field, WCHAR* text, int32_t units) {
  if (field == nullptr || text == nullptr || units <= 0) return;
  const auto* bytes = static_cast<const unsigned char*>(field);
  int32_t i = 0;
  for (; i < units; ++i) {
    const WCHAR unit = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (unit == 0) break;
    text[i] = unit;
  }
  if (i < units) text[i] = 0;
}

}  // extern "C"
