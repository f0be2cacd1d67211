#include "logs/GeneralLogRecords.h"

#include <array>
#include <span>

#include "core/LittleEndian.h"

namespace {

using ModeTable = std::span<const uint32_t>;

constexpr uint32_t glogModeMap18[18] = {23, 1,  2, 3, 10, 11, 12, 13, 14,
                                        20, 21, 4, 5, 6,  7,  22, 0,  0};

constexpr uint32_t glogModeMap19[19] = {23, 1, 2, 3, 10, 11, 12, 13, 14, 20,
                                        21, 4, 5, 6, 7,  22, 24, 25, 0};

// Indexed by the whole mode byte; entries 17 to 41 hold their index plus 23.
constexpr std::array<uint32_t, 42> MakeModeMap42() {
  std::array<uint32_t, 42> table = {4, 1, 2, 3, 10, 11, 12, 13, 14, 20, 21, 15, 23, 24, 25, 26, 27};
  for (uint32_t i = 17; i < table.size(); ++i)
    table[i] = i + 23;
  return table;
}
constexpr std::array<uint32_t, 42> glogModeMap42 = MakeModeMap42();

constexpr uint32_t kMinusOne = 0xFFFFFFFFu;

// An index past the end of a table stands for itself: nothing outside the table is read.
uint32_t TableValue(ModeTable table, uint32_t index) {
  return index < table.size() ? table[index] : index;
}

// The hundreds and fifties of the mode byte pass through; its remainder is translated.
uint32_t PlainRule(ModeTable table, uint32_t mode) {
  return mode / 50 * 50 + TableValue(table, mode % 50);
}

// X in bits 16 and up, the mode byte's high nibble in bits 8-11, its low nibble translated.
uint32_t ExtendedPacking(ModeTable table, uint32_t mode, uint32_t x) {
  return x * 65536 + (mode & 0xF0) * 16 + table[mode & 15];
}

// The two low bits of x to bits 16-17, its three high bits to bits 8-10.
uint32_t SplitPacking(ModeTable table, uint32_t mode, uint32_t x) {
  return (x & 3) * 65536 + (x >> 2) * 256 + table[mode & 15];
}

// The split packing with bit 7 of the mode byte in bit 24.
uint32_t SplitPackingHighBit(ModeTable table, uint32_t mode, uint32_t x) {
  return SplitPacking(table, mode, x) + (mode >> 7) * (uint32_t{1} << 24);
}

// The 8-byte layout: time, u16 enrolment number, mode byte, extra byte.
GLogFields EightByte(const uint8_t* record, const GLogDecodeInput& input) {
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = input.machine;
  f.enrollNumber = ReadU16(record + 4);
  f.enrollMachine = input.machine;
  return f;
}

// The enrolment number and x of the u32 at byte 4 (9- and 13-byte layouts).
struct NumberAndX {
  uint32_t number;
  uint32_t x;
};
NumberAndX ReadNumberAndX(const uint8_t* record) {
  const uint32_t word = ReadU32(record + 4);
  return {word & 0x07FFFFFF, word >> 27};
}

// The 9-byte layout: the time at byte 0, the number and x at byte 4, the mode byte at byte 8;
// the extra value and the machine are the machine number read for.
struct NineByteRecord {
  GLogFields fields;
  uint32_t x;
  uint32_t mode;
};
NineByteRecord NineByte(const uint8_t* record, const GLogDecodeInput& input) {
  const NumberAndX nx = ReadNumberAndX(record);
  NineByteRecord r;
  r.fields.time = ReadU32(record);
  r.fields.extraValue = input.machine;
  r.fields.enrollNumber = nx.number;
  r.fields.enrollMachine = input.machine;
  r.x = nx.x;
  r.mode = record[8];
  return r;
}

// The 13-byte layout with the 64-bit user id at byte 0.
GLogFields UserIdLayout(const uint8_t* record, const GLogDecodeInput& input, ModeTable table) {
  const uint64_t id = ReadU64(record);
  const uint32_t mode = record[12];
  GLogFields f;
  f.time = ReadU32(record + 8);
  f.extraValue = kMinusOne;
  f.enrollNumber = static_cast<uint32_t>(id);
  f.enrollMachine = static_cast<uint32_t>(id >> 32) & 0x07FFFFFF;
  f.modeCode = input.extendedFormat != 0
                   ? ExtendedPacking(table, mode, static_cast<uint32_t>(id >> 59) & 3)
                   : PlainRule(table, mode);
  return f;
}

// The 16-byte layout with the 80-bit big user id.
GLogFields BigUserIdLayout(const uint8_t* record, const GLogDecodeInput& input, ModeTable table) {
  const uint32_t packed = ReadU32(record + 12);
  const uint32_t mode = (packed >> 21) & 0xFF;
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = kMinusOne;
  f.modeCode = input.extendedFormat != 0 ? ExtendedPacking(table, mode, (packed >> 16) & 3)
                                         : PlainRule(table, mode);
  f.carriesBigUserId = true;
  f.bigUserId.words[0] = ReadU32(record + 4);
  f.bigUserId.words[1] = ReadU32(record + 8);
  f.bigUserId.words[2] = packed & 0xFFFF;
  return f;
}

// The 13-byte layout with the machine value at byte 9; the extended form as given.
template <uint32_t (*Extended)(ModeTable, uint32_t, uint32_t)>
GLogFields MachineValueLayout(const uint8_t* record, const GLogDecodeInput& input) {
  const NumberAndX nx = ReadNumberAndX(record);
  const uint32_t mode = record[8];
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = input.machine;
  f.enrollNumber = nx.number;
  f.enrollMachine = ReadU32(record + 9);
  f.modeCode = input.extendedFormat != 0 ? Extended(ModeTable(glogModeMap19), mode, nx.x)
                                         : PlainRule(glogModeMap19, mode);
  return f;
}

}  // namespace

GLogFields GetGeneralLogData_F0(const uint8_t* record, const GLogDecodeInput& input) {
  GLogFields f = EightByte(record, input);
  const uint32_t mode = record[6];
  f.modeCode = input.extendedFormat != 0 ? ExtendedPacking(glogModeMap18, mode, record[7])
                                         : PlainRule(glogModeMap18, mode);
  return f;
}

GLogFields GetGeneralLogData_F1(const uint8_t* record, const GLogDecodeInput& input) {
  GLogFields f = EightByte(record, input);
  const uint32_t mode = record[6];
  f.modeCode = input.extendedFormat != 0 ? ExtendedPacking(glogModeMap18, mode, record[7])
                                         : TableValue(glogModeMap42, mode);
  return f;
}

GLogFields GetGeneralLogData_F2(const uint8_t* record, const GLogDecodeInput& input) {
  auto [f, x, mode] = NineByte(record, input);
  f.modeCode = input.extendedFormat != 0 ? ExtendedPacking(glogModeMap18, mode, x & 3)
                                         : PlainRule(glogModeMap18, mode);
  return f;
}

GLogFields GetGeneralLogData_F3(const uint8_t* record, const GLogDecodeInput& input) {
  auto [f, x, mode] = NineByte(record, input);
  f.extraValue = f.time;
  if (input.extendedFormat == 0) {
    f.modeCode = PlainRule(glogModeMap19, mode);
  } else if (input.family == 10) {
    f.modeCode = SplitPackingHighBit(glogModeMap19, mode, x);
  } else {
    f.modeCode = ExtendedPacking(glogModeMap19, mode, x);
  }
  return f;
}

GLogFields GetGeneralLogData_F10(const uint8_t* record, const GLogDecodeInput& input) {
  auto [f, x, mode] = NineByte(record, input);
  f.modeCode = input.extendedFormat != 0 ? SplitPackingHighBit(glogModeMap18, mode, x)
                                         : PlainRule(glogModeMap18, mode);
  return f;
}

GLogFields GetGeneralLogData_F11(const uint8_t* record, const GLogDecodeInput& input) {
  return MachineValueLayout<SplitPacking>(record, input);
}

GLogFields GetGeneralLogData_F3V512(const uint8_t* record, const GLogDecodeInput& input) {
  return MachineValueLayout<ExtendedPacking>(record, input);
}

GLogFields GetGeneralLogData_F2V18(const uint8_t* record, const GLogDecodeInput& input) {
  return UserIdLayout(record, input, glogModeMap18);
}

GLogFields GetGeneralLogData_F3V786(const uint8_t* record, const GLogDecodeInput& input) {
  return UserIdLayout(record, input, glogModeMap19);
}

GLogFields GetGeneralLogData_F2V1042(const uint8_t* record, const GLogDecodeInput& input) {
  return BigUserIdLayout(record, input, glogModeMap18);
}

GLogFields GetGeneralLogData_F3V1042(const uint8_t* record, const GLogDecodeInput& input) {
  return BigUserIdLayout(record, input, glogModeMap19);
}

GLogFields GetGeneralLogData_F3V545(const uint8_t* record, const GLogDecodeInput& input) {
  const uint32_t flags = record[8];
  const uint32_t mode = record[11];
  GLogFields f;
  f.time = ReadU32(record);
  f.extraValue = (flags >> 4) != 0 ? f.time : kMinusOne;
  f.enrollNumber = ReadU32(record + 4);
  f.enrollMachine = record[9];
  f.modeCode = input.extendedFormat != 0 ? ExtendedPacking(glogModeMap19, mode, flags & 15)
                                         : PlainRule(glogModeMap19, mode);
  return f;
}
