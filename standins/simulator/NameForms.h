// How a simulated terminal of a given family and version holds names on the wire: the block in
// which it sends a name (ANSI text in its name character set, UTF-16 units, or the glyph
// stand-in's coded name field) and the block in which it takes one (units, a glyph record or a
// coded field, read back through the glyph stand-in's coding, standins/LETTRAST/GlyphCoding.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/simulator/NameOptions.h"

enum class NameText : uint8_t { kAnsi, kUnits, kCoded };

// A block that the terminal sends a name in.
struct NameSendForm {
  uint32_t size;
  NameText text;
  uint32_t units;  // kUnits and kCoded
};

enum class NameSource : uint8_t { kNone, kUnits, kGlyph, kCoded };
enum class NumberPlace : uint8_t { kParameter, kU16, kU32 };  // where the enrolment number is

// A block that the terminal takes a name in.
struct NameTakeForm {
  uint32_t size;
  NumberPlace number;
  NameSource source;
  uint32_t at;        // the units, the glyph area or the coded field
  uint32_t count;     // units, or cells
  uint32_t areaSize;  // kGlyph: the glyph area's size
};

NameSendForm UserNameSendForm(uint32_t family, uint32_t version);
NameTakeForm UserNameTakeForm(uint32_t family, uint32_t version);
NameSendForm CompanyNameSendForm(uint32_t family);
// Family 0's form is the same in both modes: the mode is its u16 at byte 0 (the "number"), and
// mode 0 carries no name.
NameTakeForm CompanyNameTakeForm(uint32_t family);
NameSendForm DepartNameSendForm(uint32_t family, uint32_t version);
NameTakeForm DepartNameTakeForm(uint32_t family, uint32_t version);

// The name that a block of `form` carries.
std::u16string TakeName(const NameTakeForm& form, const uint8_t* block);
// The enrolment number of a block of `form`, or `parameter` where the command carries it.
uint32_t TakeNumber(const NameTakeForm& form, const uint8_t* block, uint32_t parameter);

// The block of `form` holding `name`, zero after it.
std::vector<uint8_t> SendName(const NameSendForm& form, const std::u16string& name,
                              NameCharset charset);
// A name as ANSI bytes of the character set, at most `size` bytes, whole characters only.
std::vector<uint8_t> AnsiName(const std::u16string& name, size_t size, NameCharset charset);
