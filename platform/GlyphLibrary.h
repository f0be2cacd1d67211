// The glyph library, which turns names into the glyph records that some terminal families show
// instead of text, and renders text into bitmaps. Imported by ordinal on Windows, at the ordinals
// of platform/windows/LETTRAST.def. Only the results of the two text checks are tested.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CallingConvention.h"
#include "platform/WideText.h"

#if defined(ORVEX_GLYPH_IMPLEMENTATION)
#define ORVEX_GLYPH_API ORVEX_VISIBLE
#else
#define ORVEX_GLYPH_API
#endif

// The font record that RenderTextBitmap takes: the 92 bytes of a Windows LOGFONTW, little-endian,
// written and read field by field at these offsets.
namespace font_record {
inline constexpr size_t kSize = 92;
inline constexpr size_t kHeight = 0;      // i32 lfHeight: negative, the character height in pixels
inline constexpr size_t kWidth = 4;       // i32 lfWidth: 0, the face's own width
inline constexpr size_t kEscapement = 8;  // i32
inline constexpr size_t kOrientation = 12;  // i32
inline constexpr size_t kWeight = 16;       // i32, 0 (the face's own) or 100 to 900
inline constexpr size_t kItalic = 20;       // u8 flags, 1 when set
inline constexpr size_t kUnderline = 21;
inline constexpr size_t kStrikeOut = 22;
inline constexpr size_t kCharSet = 23;
inline constexpr size_t kOutPrecision = 24;
inline constexpr size_t kClipPrecision = 25;
inline constexpr size_t kQuality = 26;
inline constexpr size_t kPitchAndFamily = 27;
inline constexpr size_t kFaceName = 28;  // 32 UTF-16 units, the last a terminator
inline constexpr size_t kFaceNameUnits = 32;
}  // namespace font_record

extern "C" {

ORVEX_GLYPH_API uint8_t ORVEX_STDCALL TextNeedsCheck(const WCHAR* text);
ORVEX_GLYPH_API uint8_t ORVEX_STDCALL TextPassesCheck(const WCHAR* text);
ORVEX_GLYPH_API void ORVEX_STDCALL MakeTextGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                                 int32_t cells);
ORVEX_GLYPH_API void ORVEX_STDCALL MakeNameGlyph(const WCHAR* text, void* glyphArea, void* infoArea,
                                                 void* infoWord1, int32_t cells);
ORVEX_GLYPH_API void ORVEX_STDCALL MakeNameGlyphEx2(const WCHAR* text, void* glyphArea,
                                                    void* infoArea, void* infoWord1,
                                                    void* infoWord2, int32_t cells, int32_t flags);
ORVEX_GLYPH_API void ORVEX_STDCALL MakeNameGlyphEx(const WCHAR* text, void* glyphArea,
                                                   void* infoArea, void* infoWord1, void* infoWord2,
                                                   int32_t cells);
ORVEX_GLYPH_API void ORVEX_STDCALL RenderTextBitmap(const WCHAR* text, int32_t rows, int32_t cols,
                                                    const void* fontRecord, void* bitmap,
                                                    int32_t* realWidth);
ORVEX_GLYPH_API void ORVEX_STDCALL DumpGlyphBitmap(const WCHAR* text, int32_t rows, int32_t cols,
                                                   const void* image);
ORVEX_GLYPH_API void ORVEX_STDCALL EncodeNameField(const WCHAR* text, void* field, int32_t units);
ORVEX_GLYPH_API void ORVEX_STDCALL DecodeNameField(const void* field, WCHAR* text, int32_t units);
}
