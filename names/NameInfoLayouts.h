// The NameInfoRecords that _XML_AddBinaryNameGlyph adds to a document under "NameInfo", in each
// family's form. No enrolment number: what a record holds at byte 0 is a glyph word or zero.
#pragma once

#include "names/NameLayout.h"

// clang-format off
//                                         built by                 size  number              fill                             text check
constexpr NameLayout kAddNameGlyphF0      {"AddNameGlyph_F0",       668,  NumberField::kNone, TextGlyph(68, 8, 30),            kNoTextCheck};
constexpr NameLayout kAddNameGlyphF5      {"AddNameGlyph_F5",       668,  NumberField::kNone, UnitsAt(8, 30),                  kNoTextCheck};
constexpr NameLayout kAddNameGlyphF6      {"AddNameGlyph_F6",       668,  NumberField::kNone, NameGlyphEx(68, 8, 0, 4, 30),    kTextCheck};
constexpr NameLayout kAddNameGlyphF9V1    {"AddNameGlyph_F9V1",     668,  NumberField::kNone, NameGlyphEx(68, 8, 0, 4, 30),    kNoTextCheck};
constexpr NameLayout kAddNameGlyphF11     {"AddNameGlyph_F11",      668,  NumberField::kNone, NameGlyphEx2(68, 8, 0, 4, 24),   kTextCheck};
constexpr NameLayout kAddNameGlyphF3      {"AddNameGlyph_F3",       668,  NumberField::kNone, NameGlyph(68, 8, 0, 30),         kNoTextCheck};
// The 422-byte UserNameBlock layout with 0 in place of the enrolment number.
constexpr NameLayout kAddNameGlyphF3V786  {"AddNameGlyph_F3V786",   422,  NumberField::kNone, NameGlyphEx2(38, 12, 4, 8, 24),  kTextCheck};
constexpr NameLayout kAddNameGlyphF2V18   {"AddNameGlyph_F2V18",    108,  NumberField::kNone, TextGlyph(12, 2, 8),             kNoTextCheck};
// clang-format on
