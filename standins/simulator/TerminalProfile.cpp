/*
 * Turns a family and version into the general log's record layout and transfer, and into the
 * identification word. Both lookups are pure functions over constant tables and a switch. They
 * treat an unknown family differently: the log profile falls back to a default layout, whereas the
 * identification word has no value, which makes a terminal of that family not valid.
 */
#include "standins/simulator/TerminalProfile.h"

namespace {

struct LayoutRow {
  RecordLayout layout;
  uint32_t size;
};

// Each layout needs a row here, since RecordSizeOf gives 0 for one that is missing.
constexpr LayoutRow kLayoutSizes[] = {
    {RecordLayout::kA, 8},        {RecordLayout::kA56, 8}, {RecordLayout::kB, 9},
    {RecordLayout::kB4, 9},       {RecordLayout::kC, 13},  {RecordLayout::kD, 13},
    {RecordLayout::kE, 16},       {RecordLayout::kF, 12},  {RecordLayout::kF7Small, 12},
    {RecordLayout::kF7Large, 16}, {RecordLayout::kF8, 12}, {RecordLayout::kF8V1, 16},
    {RecordLayout::kF8Ext, 16},   {RecordLayout::kF9, 12}, {RecordLayout::kF12, 24},
};

// The identification word of each family: `pattern` with the version shifted into place.
struct WordRow {
  uint32_t family;
  uint32_t pattern;
  int versionShift;  // -1: the word carries no version
};

constexpr WordRow kWords[] = {
    {2, 0x0100, 16}, {3, 0x2960, 16},  {13, 0x2966, 16},  {4, 0x2962, 16},
    {5, 0x2910, -1}, {6, 0x2912, -1},  {7, 0x012910, 24}, {8, 0x3600, 16},
    {9, 0x1005, 16}, {10, 0xA300, 16}, {11, 0xA500, 16},  {12, 0x01FACE, 24},
};

// The size is taken from the table, so a profile cannot disagree with its layout.
LogProfile OnePart(RecordLayout layout, bool echo = true) {
  return LogProfile{layout, RecordSizeOf(layout), false, echo};
}

LogProfile TwoPart(RecordLayout layout) {
  return LogProfile{layout, RecordSizeOf(layout), true, true};
}

}  // namespace

uint32_t RecordSizeOf(RecordLayout layout) {
  for (const LayoutRow& row : kLayoutSizes) {
    if (row.layout == layout) return row.size;
  }
  return 0;
}

LogProfile GeneralLogProfile(uint32_t family, uint32_t version) {
  switch (family) {
    case 1:
      return OnePart(RecordLayout::kA, false);
    case 2:
      if (version == 18) return OnePart(RecordLayout::kD);
      if (version == 1042) return OnePart(RecordLayout::kE);
      return OnePart(RecordLayout::kB);
    case 3:
    case 13:
      // The exact versions come before the range test because 786, 1042 and 545 are all above 512
      // and would otherwise get layout C. Version 700 gets C and version 100 gets B.
      if (version == 786) return OnePart(RecordLayout::kD);
      if (version == 1042) return OnePart(RecordLayout::kE);
      if (version == 545) return OnePart(RecordLayout::kF);
      if (version >= 512) return OnePart(RecordLayout::kC);
      return OnePart(RecordLayout::kB);
    case 4:
      return OnePart(RecordLayout::kB4);
    case 10:
      return OnePart(RecordLayout::kB);
    case 5:
    case 6:
      return OnePart(RecordLayout::kA56);
    case 7:
      return TwoPart(version < 16 ? RecordLayout::kF7Small : RecordLayout::kF7Large);
    case 8:
      return TwoPart(version == 1 ? RecordLayout::kF8V1 : RecordLayout::kF8);
    case 9:
      return OnePart(RecordLayout::kF9);
    case 11:
      return OnePart(RecordLayout::kC);
    case 12:
      return TwoPart(RecordLayout::kF12);
    default:
      // The same layout as family 1, but with the echo that family 1 leaves out.
      return OnePart(RecordLayout::kA);
  }
}

LogProfile ExtendedLogProfile() {
  return TwoPart(RecordLayout::kF8Ext);
}

std::optional<uint32_t> IdentificationWord(uint32_t family, uint32_t version) {
  if (family <= 1) return version == 0 ? std::optional<uint32_t>(0) : std::nullopt;
  for (const WordRow& row : kWords) {
    if (row.family != family) continue;
    // Such a family accepts any version, as the word has no place for it.
    if (row.versionShift < 0) return row.pattern;
    // A shift of 24 leaves 8 bits for the version and a shift of 16 leaves 16; a larger version
    // would lose its high bits.
    const uint32_t limit = row.versionShift == 24 ? 0xFF : 0xFFFF;
    if (version > limit) return std::nullopt;
    // Family 3 with version 100 (0x64) gives 0x00642960.
    return row.pattern | (version << row.versionShift);
  }
  return std::nullopt;
}
