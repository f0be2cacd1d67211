// The glyph-library stand-in's record of the calls made to it, for the tests: how often each
// operation ran since the last reset, the text it was last given, the font record of the last
// rendering and the image of the last debug dump. Every operation records itself; the record is
// safe to use from any thread.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"

#if defined(ORVEX_GLYPH_IMPLEMENTATION)
#define GLYPH_CALLS_API extern "C" ORVEX_VISIBLE
#else
#define GLYPH_CALLS_API extern "C"
#endif

// The glyph operations, by their ordinals (platform/windows/LETTRAST.def; the build checks that
// these match it).
enum GlyphOp : uint32_t {
  kGlyphTextNeedsCheck = 1,
  kGlyphTextPassesCheck = 2,
  kGlyphMakeTextGlyph = 3,
  kGlyphMakeNameGlyph = 4,
  kGlyphMakeNameGlyphEx2 = 5,
  kGlyphMakeNameGlyphEx = 6,
  kGlyphRenderTextBitmap = 7,
  kGlyphDumpGlyphBitmap = 8,
  kGlyphEncodeNameField = 9,
  kGlyphDecodeNameField = 10,
};

// Forgets every call.
GLYPH_CALLS_API void GlyphCallsReset(void);
// The calls of an operation since the reset, and of all operations together (op 0).
GLYPH_CALLS_API uint32_t GlyphCallCount(uint32_t op);
// The text that the operation's last call was given (none for DecodeNameField): copies at most
// room - 1 units and a terminator, returns the text's full length; -1 when it was not called.
GLYPH_CALLS_API int32_t GlyphLastText(uint32_t op, WCHAR* text, int32_t room);
// The cell count and the `flags` argument of the last glyph-record builder call.
GLYPH_CALLS_API int32_t GlyphLastCells(uint32_t op);
GLYPH_CALLS_API int32_t GlyphLastFlags(void);
// The font record of the last RenderTextBitmap: copies at most `size` of its 92 bytes and
// returns how many it copied (0 when it was not called).
GLYPH_CALLS_API int32_t GlyphLastFontRecord(uint8_t* record, int32_t size);
// The last DumpGlyphBitmap: its rows and cols, and its image (rows * cols bytes), of which at
// most `room` bytes are copied; returns the image's size, -1 when it was not called.
GLYPH_CALLS_API int32_t GlyphLastDump(int32_t* rows, int32_t* cols, uint8_t* image, int32_t room);
