// The seven multi-value settings tables of a terminal, the long-info kinds 1 to 7. On the
// terminal side each is one bit-packed block (little-endian units); on the host side a flat
// array of 32-bit integers, one a field, in which a read gives exactly what a write of the same
// context takes:
//
//   kind  block                         host array
//   1, 2  one DeviceTime (4 bytes)      month, day, hour, minute
//   3     400 time-pair words (1600)    per word hour1, minute1, hour2, minute2 [, value]
//   4, 5  10 time-pair words (40)       per word value, hour1, minute1, hour2, minute2
//   6     256 month-day entries (512)   per entry month, day, value
//   7     10 flag bytes (10)            per byte flags 0 to 4
//
// These are pure functions from bytes to values and back; the exchanges are in
// LongInfoTransfer.h.
#pragma once

#include <cstdint>
#include <optional>

constexpr uint32_t kLongInfoKindCount = 7;
constexpr uint32_t kLargestLongInfoBlock = 1600;
constexpr uint32_t kLargestLongInfoArray = 2000;

// Whether a context carries kind 3's value fields (five elements a word instead of four):
// families 8 and 12, and families 3, 4 and 13 from version 261.
bool CarriesKind3Values(uint32_t family, uint32_t version);

struct LongInfoShape {
  uint32_t blockBytes;  // the terminal's block
  uint32_t elements;    // the host array's 32-bit integers
};

// The shape of a kind from 1 to 7; nothing for any other kind.
std::optional<LongInfoShape> LongInfoShapeOf(uint32_t kind, bool carriesKind3Values);

// What a write's checks depend on besides the array.
struct LongInfoWriteRules {
  uint32_t family;
  bool carriesKind3Values;
  int32_t currentYy;  // the host's local year mod 100: February's length for the day checks
};

// Spreads a kind's block into the host array (LongInfoShapeOf gives both sizes). Every field is
// taken with its width alone; the bits that carry no field are not read.
void DecodeLongInfo(uint32_t kind, bool carriesKind3Values, const uint8_t* block, int32_t* array);

// Builds a kind's block from the host array and checks it; false at the first check that fails,
// with the block then partly written. Each field is reduced to its width before its test, so an
// hour of 33 is stored and tested as 1; a negative hour or minute of kinds 1 and 2, and a
// negative kind-3 value, are refused.
bool EncodeLongInfo(uint32_t kind, const LongInfoWriteRules& rules, const int32_t* array,
                    uint8_t* block);
