// The stand-in's side of its record of calls (GlyphCalls.h): each operation notes itself here.
#pragma once

#include <cstdint>

#include "platform/WideText.h"

namespace glyph_calls {

// A call of `op` with its text (null: none) and, for the glyph-record builders, its cell count.
void Note(uint32_t op, const WCHAR* text, int32_t cells = 0);
void NoteFlags(int32_t flags);
void NoteFontRecord(const void* record);
// The dump's image of rows * cols bytes (none when either is not positive).
void NoteDump(int32_t rows, int32_t cols, const void* image);

}  // namespace glyph_calls
