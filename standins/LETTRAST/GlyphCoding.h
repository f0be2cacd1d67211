// How the glyph-library stand-in codes a name, in its glyph records and in its name fields: a
// coding of our own, simple enough that a test predicts every byte and that the terminal
// simulator reads a stored name back out of the record a host sent it.
//
// - Glyph area of `cells` cells: each of the first `cells` characters (UTF-16 units) gets an
//   equal share of the area, area size / cells bytes: the unit, little-endian, then "ink" bytes
//   made from the unit and the byte's place. A unit 0 (no character) leaves its share zero.
// - Info area: the characters' units, little-endian, as many as fit.
// - Info word 1: the number of characters drawn; info word 2: the sum of their units.
// - Name field of `units` units: unit i rotated left by 1 + i mod 15 bits, little-endian, so
//   that the text is not there in the clear and 0 stays 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LittleEndian.h"

namespace glyph_coding {

// The glyph records' builders, each with its own area sizes.
enum class Builder { kText, kName, kNameEx2, kNameEx };

struct AreaSizes {
  size_t glyph;
  size_t info;
};

// The areas a builder fills for a cell count; {0, 0} for a count no record uses (then it fills
// nothing).
inline AreaSizes SizesFor(Builder builder, int32_t cells) {
  switch (builder) {
    case Builder::kText:
      if (cells == 8) return {96, 10};
      if (cells == 20) return {240, 22};
      if (cells == 30) return {600, 60};
      break;
    case Builder::kName:
      if (cells == 24) return {384, 26};
      if (cells == 30) return {600, 60};
      break;
    case Builder::kNameEx2:
      if (cells == 24) return {384, 26};
      break;
    case Builder::kNameEx:
      if (cells == 24) return {384, 52};
      if (cells == 30) return {600, 60};
      break;
  }
  return {0, 0};
}

// The ink byte at place `j` (from 2) of a unit's share.
inline uint8_t InkByte(uint16_t unit, size_t j) {
  return static_cast<uint8_t>(unit * 31u + j);
}

// Writes the share of one character.
inline void WriteCell(uint8_t* share, size_t shareSize, uint16_t unit) {
  if (shareSize < 2) return;
  WriteU16(share, unit);
  for (size_t j = 2; j < shareSize; ++j)
    share[j] = InkByte(unit, j);
}

// The characters of a glyph area of `areaSize` bytes and `cells` cells, up to the first empty
// share.
inline std::vector<uint16_t> ReadGlyphArea(const uint8_t* area, size_t areaSize, int32_t cells) {
  std::vector<uint16_t> units;
  if (cells <= 0) return units;
  const size_t share = areaSize / static_cast<size_t>(cells);
  if (share < 2) return units;
  for (size_t i = 0; i < static_cast<size_t>(cells); ++i) {
    const uint16_t unit = ReadU16(area + i * share);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return units;
}

inline uint16_t RotateLeft(uint16_t unit, unsigned bits) {
  return static_cast<uint16_t>((unit << bits) | (unit >> (16 - bits)));
}

inline unsigned RotationOf(size_t index) {
  return 1 + static_cast<unsigned>(index % 15);
}

// One unit of a name field, coded and decoded.
inline uint16_t CodeFieldUnit(uint16_t unit, size_t index) {
  return RotateLeft(unit, RotationOf(index));
}
inline uint16_t DecodeFieldUnit(uint16_t coded, size_t index) {
  return RotateLeft(coded, 16 - RotationOf(index));
}

// A name field of `units` units, written whole (zero past the name) and read up to its first 0.
inline void WriteNameField(uint8_t* field, const std::vector<uint16_t>& name, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    WriteU16(field + 2 * i, i < name.size() ? CodeFieldUnit(name[i], i) : 0);
  }
}
inline std::vector<uint16_t> ReadNameField(const uint8_t* field, size_t units) {
  std::vector<uint16_t> name;
  for (size_t i = 0; i < units; ++i) {
    const uint16_t coded = ReadU16(field + 2 * i);
    if (coded == 0) break;
    name.push_back(DecodeFieldUnit(coded, i));
  }
  return name;
}

}  // namespace glyph_coding
