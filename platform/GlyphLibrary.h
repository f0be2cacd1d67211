// The glyph library, which turns names into the glyph records that some terminal families show
// instead of text, and renders text into bitmaps. Imported by ordinal on Windows, at the ordinals
// of platform/windows/LETTRAST.def. Only the results of the two text checks are tested.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"
#include "platform/WideText.h"

#if defined(ORVEX_GLYPH_IMPLEMENTATION)
#define ORVEX_GLYPH_API ORVEX_VISIBLE
#else
#define ORVEX_GLYPH_API
#endif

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
