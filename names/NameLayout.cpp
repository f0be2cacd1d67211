/*
 * Turns a name into the bytes of a block and a reply block back into a name, steered by constant
 * layout tables. BuildNameBlock zeroes the block, writes the number, runs the text check and then
 * lets Fill write the name. The zeroing has to come first, because the fill may write only part of
 * its field. ReadNameReply goes the other way and picks its decoder from the reply's text kind.
 */
#include "names/NameLayout.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "core/TextConversions.h"
#include "names/NameText.h"
#include "platform/GlyphLibrary.h"

namespace {

// The largest coded name field a reply carries, in units (the 48-byte field of 24 units).
constexpr size_t kLargestCodedField = 24;

// Offsets that a kind does not use are 0, so their pointers equal the block's start and are not
// passed on.
void Fill(const NameFillSpec& fill, const WCHAR* name, uint8_t* block) {
  uint8_t* area = block + fill.at;
  uint8_t* info = block + fill.infoAt;
  uint8_t* word1 = block + fill.word1At;
  uint8_t* word2 = block + fill.word2At;
  switch (fill.kind) {
    case NameFill::kNothing:
      return;
    case NameFill::kUnits:
      WriteNameUnits(area, name, static_cast<size_t>(fill.count));
      return;
    case NameFill::kTextGlyph:
      MakeTextGlyph(name, area, info, fill.count);
      return;
    case NameFill::kNameGlyph:
      MakeNameGlyph(name, area, info, word1, fill.count);
      return;
    case NameFill::kNameGlyphEx:
      MakeNameGlyphEx(name, area, info, word1, word2, fill.count);
      return;
    case NameFill::kNameGlyphEx2:
      MakeNameGlyphEx2(name, area, info, word1, word2, fill.count, 0);
      return;
    case NameFill::kCodedField:
      EncodeNameField(name, area, fill.count);
      return;
  }
}

}  // namespace

NameBuild BuildNameBlock(const NameLayout& layout, uint32_t number, const WCHAR* name,
                         NameBlock& block) {
  uint8_t* bytes = block.data();
  std::memset(bytes, 0, layout.size);
  switch (layout.number) {
    case NumberField::kNone:
      break;
    case NumberField::kU16:
      // Only the low 16 bits are kept: 70000 is stored as 4464.
      WriteU16(bytes, static_cast<uint16_t>(number));
      break;
    case NumberField::kU32:
      WriteU32(bytes, number);
      break;
  }
  // The number is already written, so a blank name still yields a complete block.
  if (IsBlankText(name)) return NameBuild::kBuilt;
  if (layout.textCheck && NameFailsTextCheck(name)) return NameBuild::kRefused;
  Fill(layout.fill, name, bytes);
  return NameBuild::kBuilt;
}

WideString ReadNameReply(const NameReply& reply, const uint8_t* block) {
  switch (reply.text) {
    case ReplyText::kAnsiField:
      return AnsiFieldToText(block, static_cast<int32_t>(reply.size));
    case ReplyText::kUnits:
      return ReadNameUnits(block, reply.units);
    case ReplyText::kCodedField: {
      // The glyph library writes at most `units` units; the unit after them is set to 0 here,
      // so the text always ends inside the buffer.
      WCHAR text[kLargestCodedField + 1] = {};
      // Caps the index used for the terminator: a reply of 30 units would decode 24 and end at
      // text[24], the last element.
      const size_t units = reply.units < kLargestCodedField ? reply.units : kLargestCodedField;
      DecodeNameField(block, text, static_cast<int32_t>(units));
      text[units] = 0;
      return WideString(text);
    }
  }
  return {};
}
