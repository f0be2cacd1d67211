// The blocks and records that carry a name, described as data: where the number goes, how the
// name fills the block (its UTF-16 units, a glyph record of the glyph library, or a coded name
// field) and whether the text check runs; and the reply blocks that a terminal sends a name in.
// Each Part's table of layouts is a set of these (UserNameLayouts.h, OrganisationNameLayouts.h,
// NameInfoLayouts.h); one builder and one reader serve them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/WideText.h"

// The little-endian field at byte 0 that holds the enrolment number (or the company-name mode):
// none, its low 16 bits, or all 32.
enum class NumberField : uint8_t { kNone, kU16, kU32 };

enum class NameFill : uint8_t {
  kNothing,       // the name bytes stay zero
  kUnits,         // the name's UTF-16 units, at most `count`
  kTextGlyph,     // MakeTextGlyph(name, glyph, info, cells)
  kNameGlyph,     // MakeNameGlyph(name, glyph, info, word 1, cells)
  kNameGlyphEx,   // MakeNameGlyphEx(name, glyph, info, word 1, word 2, cells)
  kNameGlyphEx2,  // MakeNameGlyphEx2(name, glyph, info, word 1, word 2, cells, 0)
  kCodedField,    // EncodeNameField(name, field, units)
};

// How the name fills its block: the operation and the byte offsets it is given.
struct NameFillSpec {
  NameFill kind = NameFill::kNothing;
  uint32_t at = 0;  // the units, the coded field or the glyph area
  uint32_t infoAt = 0;
  uint32_t word1At = 0;
  uint32_t word2At = 0;
  int32_t count = 0;  // units, or cells
};

constexpr NameFillSpec Nothing() {
  return {};
}
constexpr NameFillSpec UnitsAt(uint32_t at, int32_t units) {
  return {NameFill::kUnits, at, 0, 0, 0, units};
}
constexpr NameFillSpec CodedFieldAt(uint32_t at, int32_t units) {
  return {NameFill::kCodedField, at, 0, 0, 0, units};
}
constexpr NameFillSpec TextGlyph(uint32_t glyphAt, uint32_t infoAt, int32_t cells) {
  return {NameFill::kTextGlyph, glyphAt, infoAt, 0, 0, cells};
}
constexpr NameFillSpec NameGlyph(uint32_t glyphAt, uint32_t infoAt, uint32_t word1At,
                                 int32_t cells) {
  return {NameFill::kNameGlyph, glyphAt, infoAt, word1At, 0, cells};
}
constexpr NameFillSpec NameGlyphEx(uint32_t glyphAt, uint32_t infoAt, uint32_t word1At,
                                   uint32_t word2At, int32_t cells) {
  return {NameFill::kNameGlyphEx, glyphAt, infoAt, word1At, word2At, cells};
}
constexpr NameFillSpec NameGlyphEx2(uint32_t glyphAt, uint32_t infoAt, uint32_t word1At,
                                    uint32_t word2At, int32_t cells) {
  return {NameFill::kNameGlyphEx2, glyphAt, infoAt, word1At, word2At, cells};
}

constexpr bool kTextCheck = true;
constexpr bool kNoTextCheck = false;

// A block or record of a name, zeroed before it is built.
struct NameLayout {
  std::string_view builtBy;  // the implementation that builds it
  uint32_t size;
  NumberField number;
  NameFillSpec fill;
  bool textCheck;
};

// The largest block or record of a name (the 668-byte NameInfo records).
constexpr size_t kLargestNameBlock = 668;

// A block's bytes, on the stack: every layout fits.
class NameBlock {
 public:
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }

 private:
  uint8_t bytes_[kLargestNameBlock] = {};
};

enum class NameBuild { kBuilt, kRefused };

// Builds `layout` into `block` (zeroed first): the number at byte 0, and for a name that is not
// blank the text check where the layout runs it (a refusal builds nothing more) and then the
// fill. A blank name leaves the name bytes zero and is given to no glyph operation.
NameBuild BuildNameBlock(const NameLayout& layout, uint32_t number, const WCHAR* name,
                         NameBlock& block);

// How the name lies in a reply block.
enum class ReplyText : uint8_t {
  kAnsiField,   // a fixed-width ANSI field of the system code page (AnsiFieldToText)
  kUnits,       // UTF-16 units up to the first 0, at most `units`
  kCodedField,  // DecodeNameField(block, text, units), then unit `units` set to 0
};

struct NameReply {
  std::string_view readBy;  // the implementation that reads it
  uint32_t size;
  ReplyText text;
  uint32_t units;  // kUnits and kCodedField
};

// The name of a reply block of `reply.size` bytes.
WideString ReadNameReply(const NameReply& reply, const uint8_t* block);
