// The bell schedule: on the terminal side a block of 4-byte entries (state, hour, minute, a
// fourth byte), on the host side a byte table of planes (every state, then every hour, then every
// minute, and for family 1 every fourth byte), with one 32-bit bell value beside it. How many
// entries, how long a plane, and which checks a write makes depend on the family, its version
// and, for families 4 to 6, the brand; the variants are rows of data.
//
// These are pure functions from bytes to values and back; the exchanges are in
// BellScheduleTransfer.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RouteRules.h"

constexpr uint32_t kBellEntryBytes = 4;
constexpr uint32_t kMostBellEntries = 24;

enum class BellVariant { F0, F1, F3, F4 };

// A row of the variants table: the families (and versions) it serves, the names of the reader
// and writer it stands for, and the entries of its block.
struct BellRoute {
  FamilySet families;
  VersionRule version;
  std::string_view reader;
  std::string_view writer;
  BellVariant variant;
  uint32_t entries;
};

const BellRoute& FindBellRoute(uint32_t family, uint32_t version);

// The shape and the checks of one variant (and brand).
struct BellLayout {
  uint32_t entries;        // E, in the block
  uint32_t plane;          // P, bytes of each plane of the host table
  uint32_t planes;         // 3, or 4 with the fourth bytes
  bool bellValueChecked;   // a write's bell value must lie in 0 to mostBellValue
  int32_t mostBellValue;   //
  bool timesChecked;       // a write's hours must be at most 23 and its minutes at most 59
  bool spacingChecked;     // active bells must lie more than 0.8 s per bell-value unit apart
  uint32_t mostReadValue;  // a read's bell value is cut to this (unsigned)

  constexpr uint32_t BlockBytes() const { return entries * kBellEntryBytes; }
  constexpr uint32_t TableBytes() const { return plane * planes; }
};

BellLayout BellLayoutOf(const BellRoute& route, uint32_t brand);

// Spreads a read's block into the host table and cuts the bell value.
void SpreadBellBlock(const BellLayout& layout, const uint8_t* block, uint8_t* table,
                     int32_t& bellValue);

// Builds a write's block from the host table and checks it with the bell value; false at the
// first check that fails.
bool BuildBellBlock(const BellLayout& layout, int32_t bellValue, const uint8_t* table,
                    uint8_t* block);
