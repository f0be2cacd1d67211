/*
 * Turns raw log records into GLogFields, with a decoder for each record layout. A decoder picks
 * out its fields by fixed offsets, shifts and masks, then gets the mode code from BrandCode or
 * CompositeCode, except in family 9, where the code is taken straight from the record. No length
 * is passed in, so the caller must supply a complete record of the size its family and version
 * call for.
 */
#include "logs/GeneralLogBrandRecords.h"

#include <span>

#include "core/LittleEndian.h"

namespace {

using CodeTable = std::span<const uint32_t>;

// The 9-entry tables are the 10-entry ones without their first element, so index i there matches i
// + 1 here: for brand 0, index 2 of the short table and index 3 of this one both give 4.
constexpr uint32_t glogBrand0Map10[10] = {0, 0, 1, 4, 3, 1, 2, 6, 5, 7};
constexpr uint32_t glogBrand1Map10[10] = {0, 0, 1, 1, 3, 1, 2, 3, 1, 1};
constexpr uint32_t glogBrand0Map9[9] = {0, 1, 4, 3, 1, 2, 6, 5, 7};
constexpr uint32_t glogBrand1Map9[9] = {0, 1, 1, 3, 1, 2, 3, 1, 1};
// Starts with the ten values of glogBrand0Map10, then sends 10-14 to 30-34. Index 15, which a
// 4-bit field can hold, falls past the end and stays 15.
constexpr uint32_t glogModeMap15[15] = {0, 0, 1, 4, 3, 1, 2, 6, 5, 7, 30, 31, 32, 33, 34};

constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr uint32_t kBrandOnly = 1;  // the brand whose codes are the table value alone

// An index past the end of a table stands for itself: nothing outside the table is read.
uint32_t TableValue(CodeTable table, uint32_t index) {
  return index < table.size() ? table[index] : index;
}

// The fifties and hundreds that the s field adds to a code.
uint32_t Add(uint32_t s) {
  switch (s) {
    case 0:
      return 0;
    case 6:
      return 50;
    case 7:
      return 100;
    default:
      return 150;
  }
}

}  // namespace

// For the decoders below, the table value plus Add(s) is at most 165 and s at most 255, so neither
// carries into the next part. With brand 0, s 6, i 2, k 1 and map10, the sum 1 + 50 + 1536 + 65536
// gives 67123. A brand other than 1 takes this full path.
uint32_t BrandCode(uint32_t brand, uint32_t s, uint32_t i, uint32_t k, bool map10) {
  if (brand == kBrandOnly)
    return TableValue(map10 ? CodeTable(glogBrand1Map10) : glogBrand1Map9, i);
  const uint32_t base = TableValue(map10 ? CodeTable(glogBrand0Map10) : glogBrand0Map9, i);
  return base + Add(s) + s * 256 + k * 65536;
}

uint32_t CompositeCode(uint32_t v, bool extended) {
  const uint32_t low = v & 7;
  uint32_t code = TableValue(glogModeMap15, (v >> 3) & 15);
  code += Add(low);
  code += low * 256;
  code += ((v >> 7) & 3) * 65536;
  // Bits 9-13 of v land in bits 18-22, just above the two bits placed at 16-17.
  code += ((v >> 9) & 31) << 18;
  if (extended) code += ((v >> 14) & 1) << 24;
  return code;
}

uint32_t CompositeExtraValue(uint32_t v) {
  const uint32_t extra = v >> 15;
  return extra == 0x1FFFF ? kMinusOne : extra;
}

GLogFields GetGeneralLogData_F5(const uint8_t* record, const GLogDecodeInput& input) {
  const uint32_t s = record[6];
  const uint32_t ik = record[7];
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = input.machine;
  f.enrollNumber = ReadU16(record + 4);
  f.enrollMachine = input.machine;
  f.modeCode = BrandCode(input.brand, s, ik & 15, ik >> 4, true);
  return f;
}

GLogFields GetGeneralLogData_F4(const uint8_t* record, const GLogDecodeInput& input) {
  const uint32_t word = ReadU32(record + 4);
  const uint32_t is = record[8];
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = f.time;
  f.enrollNumber = word & 0x07FFFFFF;
  f.enrollMachine = input.machine;
  f.modeCode = BrandCode(input.brand, is >> 4, is & 15, word >> 27, false);
  return f;
}

GLogFields GetGeneralLogData_F7(const uint8_t* record, const GLogDecodeInput& input) {
  GLogFields f;
  f.time = ReadU32(record);
  if (input.version < 16) {
    const uint32_t number = ReadU32(record + 4);
    const uint32_t word = ReadU32(record + 8);
    f.extraValue = word >> 8;
    f.enrollNumber = number & 0x0FFFFFFF;
    f.enrollMachine = input.machine;
    f.modeCode = BrandCode(input.brand, number >> 28, word & 15, (word >> 4) & 15, true);
  } else {
    const uint32_t word = ReadU32(record + 12);
    f.extraValue = ReadU32(record + 8) >> 8;
    f.enrollNumber = ReadU32(record + 4);
    // The byte at offset 8 is the low byte of the word whose upper 24 bits become extraValue.
    f.enrollMachine = record[8];
    f.modeCode = BrandCode(input.brand, word & 15, (word >> 4) & 15, (word >> 8) & 15, true);
  }
  return f;
}

GLogFields GetGeneralLogData_F8(const uint8_t* record, const GLogDecodeInput& input) {
  GLogFields f;
  f.time = ReadU32(record);
  uint32_t v = 0;
  if (input.version == 1) {
    const uint64_t number = ReadU64(record + 4);
    v = ReadU32(record + 12);
    // The low half of the 64-bit number is the enrolment number; the high half takes the place of
    // input.machine.
    f.enrollNumber = static_cast<uint32_t>(number);
    f.enrollMachine = static_cast<uint32_t>(number >> 32);
    f.modeCode = CompositeCode(v, false);
  } else {
    v = ReadU32(record + 8);
    f.enrollNumber = ReadU32(record + 4);
    f.enrollMachine = input.machine;
    f.modeCode = CompositeCode(v, input.extendedFormat != 0);
  }
  f.extraValue = CompositeExtraValue(v);
  return f;
}

GLogFields GetGeneralLogDataExt_F8(const uint8_t* record, const GLogDecodeInput& input) {
  const uint32_t v = ReadU32(record + 8);
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = CompositeExtraValue(v);
  f.enrollNumber = ReadU32(record + 4);
  f.enrollMachine = input.machine;
  f.modeCode = CompositeCode(v, input.extendedFormat != 0);
  f.extWord = ReadU32(record + 12);
  return f;
}

GLogFields GetGeneralLogData_F12(const uint8_t* record, const GLogDecodeInput& input) {
  const uint32_t v = ReadU32(record + 20);
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = CompositeExtraValue(v);
  f.enrollNumber = 1;  // the user is the big user id
  f.enrollMachine = input.machine;
  f.modeCode = CompositeCode(v, false);
  f.carriesBigUserId = true;
  for (int w = 0; w < 4; ++w)
    f.bigUserId.words[w] = ReadU32(record + 4 + 4 * w);
  return f;
}

GLogFields GetGeneralLogData_F9(const uint8_t* record, const GLogDecodeInput&) {
  // A word of 0x03500007 splits into number 7, mode 5 and machine 3; bits 28-31 are dropped.
  const uint32_t word = ReadU32(record + 4);
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = ReadU32(record + 8);
  f.enrollNumber = word & 0xFFFFF;
  f.enrollMachine = (word >> 24) & 15;
  f.modeCode = (word >> 20) & 15;
  return f;
}
