// A name as the name commands and records carry it: its UTF-16 units in a fixed-width field, and
// the glyph library's text check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WideText.h"

// The name's units up to its first 0 unit, at most `units` of them, little-endian from `field`;
// the rest of the field is left as it is (zero in a block zeroed first), so that a name that
// fills the field has no terminator.
void WriteNameUnits(uint8_t* field, const WCHAR* name, size_t units);

// The text of a field of `units` UTF-16 units: up to its first 0 unit, at most `units`.
WideString ReadNameUnits(const uint8_t* field, size_t units);

// The text check of the glyph library, for a name that is not blank: true when TextNeedsCheck
// flags it and TextPassesCheck then refuses it.
bool NameFailsTextCheck(const WCHAR* name);
