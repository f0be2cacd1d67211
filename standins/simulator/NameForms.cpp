/*
 * Selects the layout of a name block by family and version, and converts between such blocks and
 * UTF-16 text. The selecting functions return plain descriptions of size, offsets and coding,
 * which SendName, TakeName and TakeNumber then interpret, so a new layout of a known kind needs
 * only a new description. The conditions are tried from top to bottom and the first match wins, so
 * their order matters. Blocks passed in for reading must hold at least the form's size in bytes.
 */
#include "standins/simulator/NameForms.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "standins/LETTRAST/GlyphCoding.h"

namespace {

// The low 12 bits must reach 2048 and bit 0x1000 must be set as well. Version 0x1800 passes (0x800
// is 2048), while 0x0800 lacks the bit and 0x1400 leaves only 1024.
bool Coded(uint32_t family, uint32_t version) {
  return family == 10 && (version & 0xFFF) >= 2048 && (version & 0x1000) != 0;
}

// Families 8 and 12 match in every version, but 3 and 13 only in version 545. The callers test
// this first, since their later conditions also match those two families.
bool NamesAsIn8(uint32_t family, uint32_t version) {
  return family == 8 || family == 12 || ((family == 3 || family == 13) && version == 545);
}

constexpr NameSendForm Ansi(uint32_t size) {
  return {size, NameText::kAnsi, 0};
}
constexpr NameSendForm Units(uint32_t size, uint32_t units) {
  return {size, NameText::kUnits, units};
}

constexpr NameTakeForm UnitsTaken(uint32_t size, NumberPlace number, uint32_t at, uint32_t units) {
  return {size, number, NameSource::kUnits, at, units, 0};
}
// The cell count goes into the form's count field, which holds units for the other sources.
constexpr NameTakeForm GlyphTaken(uint32_t size, NumberPlace number, uint32_t at, uint32_t areaSize,
                                  uint32_t cells) {
  return {size, number, NameSource::kGlyph, at, cells, areaSize};
}

// Appends one code point in one to four bytes, lead byte first, then six bits in each following
// byte. U+20AC gives E2 82 AC.
void AppendUtf8(std::vector<uint8_t>& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<uint8_t>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<uint8_t>(0xC0 | (code >> 6)));
    out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<uint8_t>(0xE0 | (code >> 12)));
    out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<uint8_t>(0xF0 | (code >> 18)));
    out.push_back(static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

NameSendForm UserNameSendForm(uint32_t family, uint32_t version) {
  if (NamesAsIn8(family, version) || (family == 9 && version == 0)) return Units(48, 24);
  // This has to come before the next test of family 10, which would also match these versions and
  // send them as ANSI text.
  if (Coded(family, version)) return {48, NameText::kCoded, 24};
  if (family == 13) return Units(26, 13);
  if (family == 3 || family == 4 || family == 11 || (family == 10 && (version & 0xFFF) >= 2048)) {
    return Ansi(26);
  }
  if (family == 5) return Units(24, 12);
  // The 24 units fill 48 of the 50 bytes; the last two stay zero.
  if (family == 6 || (family == 9 && version == 1)) return Units(50, 24);
  return Ansi(10);
}

NameTakeForm UserNameTakeForm(uint32_t family, uint32_t version) {
  const NumberPlace u32 = NumberPlace::kU32;
  if (NamesAsIn8(family, version)) return UnitsTaken(48, NumberPlace::kParameter, 0, 24);
  // In the glyph forms the area runs to the end of the block: here 34 + 384 = 418. A change to an
  // offset or area size must keep that sum within the block size.
  if ((family == 3 || family == 4 || family == 13) && version < 274) {
    return GlyphTaken(418, u32, 34, 384, 24);
  }
  // The 12 units end at byte 28, so the last two bytes of the block are not read.
  if (family == 13) return UnitsTaken(30, u32, 4, 12);
  if (family == 3 || family == 4) return GlyphTaken(422, u32, 38, 384, 24);
  if (family == 5) return UnitsTaken(108, NumberPlace::kU16, 12, 12);
  if (family == 6) return GlyphTaken(448, u32, 64, 384, 24);
  if (family == 9 && version == 0) return UnitsTaken(52, u32, 4, 24);
  if (family == 9 && version == 1) return GlyphTaken(448, u32, 64, 384, 24);
  if (family == 10 && (version & 0xFFF) < 2048) return GlyphTaken(110, u32, 14, 96, 8);
  // Must stay above the next line, which takes every remaining version of family 10.
  if (Coded(family, version)) return {56, u32, NameSource::kCoded, 8, 24, 0};
  if (family == 10 || family == 11) return GlyphTaken(422, u32, 38, 384, 24);
  return GlyphTaken(108, NumberPlace::kParameter, 12, 96, 8);
}

NameSendForm CompanyNameSendForm(uint32_t family) {
  if (family == 5 || family == 6 || family == 7 || family == 8 || family == 12) {
    return Units(32, 16);
  }
  return Ansi(22);
}

// For the families with units, 32 are taken here but CompanyNameSendForm sends only 16, so a
// longer name is stored whole and reads back cut.
NameTakeForm CompanyNameTakeForm(uint32_t family) {
  if (family == 5 || family == 6 || family == 7 || family == 8 || family == 12) {
    return UnitsTaken(64, NumberPlace::kParameter, 0, 32);
  }
  return GlyphTaken(264, NumberPlace::kU16, 24, 240, 20);
}

NameSendForm DepartNameSendForm(uint32_t family, uint32_t version) {
  if (NamesAsIn8(family, version)) return Units(24, 12);
  if (family == 13) return Units(26, 13);
  return Ansi(26);
}

// Each form here leaves the number to the command's parameters, even where the matching user
// layout has a u32 at the start of its block.
NameTakeForm DepartNameTakeForm(uint32_t family, uint32_t version) {
  const NumberPlace none = NumberPlace::kParameter;
  if (NamesAsIn8(family, version)) return UnitsTaken(24, none, 0, 12);
  if (version < 274) return GlyphTaken(418, none, 34, 384, 24);
  if (family == 13) return UnitsTaken(30, none, 4, 12);
  return GlyphTaken(422, none, 38, 384, 24);
}

std::u16string TakeName(const NameTakeForm& form, const uint8_t* block) {
  std::u16string name;
  switch (form.source) {
    case NameSource::kNone:
      break;
    case NameSource::kUnits:
      for (uint32_t i = 0; i < form.count; ++i) {
        const uint16_t unit = ReadU16(block + form.at + 2 * i);
        // Ends the loop at the first zero unit. A name that fills all of its units needs no zero
        // after it.
        if (unit == 0) break;
        name.push_back(static_cast<char16_t>(unit));
      }
      break;
    case NameSource::kGlyph:
      for (uint16_t unit : glyph_coding::ReadGlyphArea(block + form.at, form.areaSize,
                                                       static_cast<int32_t>(form.count))) {
        name.push_back(static_cast<char16_t>(unit));
      }
      break;
    case NameSource::kCoded:
      for (uint16_t unit : glyph_coding::ReadNameField(block + form.at, form.count))
        name.push_back(static_cast<char16_t>(unit));
      break;
  }
  return name;
}

// A number in the block is read from byte 0, whatever form.at says, since that offset belongs to
// the name.
uint32_t TakeNumber(const NameTakeForm& form, const uint8_t* block, uint32_t parameter) {
  switch (form.number) {
    case NumberPlace::kParameter:
      return parameter;
    case NumberPlace::kU16:
      return ReadU16(block);
    case NumberPlace::kU32:
      return ReadU32(block);
  }
  return parameter;
}

std::vector<uint8_t> AnsiName(const std::u16string& name, size_t size, NameCharset charset) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < name.size(); ++i) {
    uint32_t code = name[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] < 0xE000) {
      // Joins a surrogate pair into one code point, so that it is coded or replaced as one
      // character. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    }
    std::vector<uint8_t> character;
    if (charset == NameCharset::kUtf8) {
      AppendUtf8(character, code);
    } else {
      character.push_back(code < 0x100 ? static_cast<uint8_t>(code) : '?');
    }
    // Stops at the first character that does not fit, even if a shorter one follows. With a size
    // of 10 and 9 bytes used, a two-byte character ends the name at 9 bytes.
    if (bytes.size() + character.size() > size) break;
    bytes.insert(bytes.end(), character.begin(), character.end());
  }
  return bytes;
}

// The block starts out zeroed and the name is written over it, so a short name is followed by
// zeros. A name that fills the field has no zero after it.
std::vector<uint8_t> SendName(const NameSendForm& form, const std::u16string& name,
                              NameCharset charset) {
  std::vector<uint8_t> block(form.size, 0);
  switch (form.text) {
    case NameText::kAnsi: {
      const std::vector<uint8_t> bytes = AnsiName(name, form.size, charset);
      std::copy(bytes.begin(), bytes.end(), block.begin());
      break;
    }
    case NameText::kUnits:
      for (size_t i = 0; i < name.size() && i < form.units; ++i)
        WriteU16(&block[2 * i], name[i]);
      break;
    case NameText::kCoded: {
      std::vector<uint16_t> units(name.begin(), name.end());
      // Cuts the name to the field's units before coding; a shorter one is passed on at its own
      // length.
      if (units.size() > form.units) units.resize(form.units);
      glyph_coding::WriteNameField(block.data(), units, form.units);
      break;
    }
  }
  return block;
}
