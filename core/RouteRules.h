// The two columns by which the route tables pick a row: a set of families and a version test.
// A table is searched from its first row; the first row that matches wins.
#pragma once

#include <cstddef>
#include <cstdint>

struct FamilySet {
  uint32_t bits = 0;       // bit f: family f
  bool anyFamily = false;  // the table's last row: every family, listed or not

  constexpr bool Contains(uint32_t family) const {
    return anyFamily || (family < 32 && ((bits >> family) & 1) != 0);
  }
};

template <typename... F>
constexpr FamilySet Families(F... families) {
  return FamilySet{((uint32_t{1} << families) | ...), false};
}

constexpr FamilySet kAnyFamily{0, true};

enum class VersionTest : uint8_t {
  Any,
  Equal,
  AtLeast,
  Below,
  Low12AtLeast,  // version AND 0xFFF
  Low12Below,
  BitsSet,  // every bit of the value set in the version
};

struct VersionRule {
  VersionTest test = VersionTest::Any;
  uint32_t value = 0;

  constexpr bool Matches(uint32_t version) const {
    switch (test) {
      case VersionTest::Any:
        return true;
      case VersionTest::Equal:
        return version == value;
      case VersionTest::AtLeast:
        return version >= value;
      case VersionTest::Below:
        return version < value;
      case VersionTest::Low12AtLeast:
        return (version & 0xFFF) >= value;
      case VersionTest::Low12Below:
        return (version & 0xFFF) < value;
      case VersionTest::BitsSet:
        return (version & value) == value;
    }
    return false;
  }
};

constexpr VersionRule kAnyVersion{};
constexpr VersionRule VersionIs(uint32_t v) {
  return {VersionTest::Equal, v};
}
constexpr VersionRule VersionFrom(uint32_t v) {
  return {VersionTest::AtLeast, v};
}
constexpr VersionRule VersionBelow(uint32_t v) {
  return {VersionTest::Below, v};
}
constexpr VersionRule Low12From(uint32_t v) {
  return {VersionTest::Low12AtLeast, v};
}
constexpr VersionRule Low12Below(uint32_t v) {
  return {VersionTest::Low12Below, v};
}
constexpr VersionRule VersionHasBits(uint32_t bits) {
  return {VersionTest::BitsSet, bits};
}

// Finds the first row of `table` whose families and version match; every table ends with a row
// for any family, so a row is always found.
template <typename Row, size_t N>
constexpr const Row& FirstMatchingRow(const Row (&table)[N], uint32_t family, uint32_t version) {
  for (const Row& row : table) {
    if (row.families.Contains(family) && row.version.Matches(version)) return row;
  }
  return table[N - 1];
}

// The row that a list's fetches use, remembered with the list: the index of the first matching
// row and the family and version it was found for. A fetch finds the same row again at the cost
// of a compare; when _SetMachineType has changed the family since, it searches again.
struct RouteMemo {
  uint32_t family = 0;
  uint32_t version = 0;
  uint32_t index = 0;
  bool valid = false;
};

// The search of a row for the memo, out of line: a fetch that finds its row remembered costs a
// compare and no saved registers.
template <typename Row, size_t N>
[[gnu::noinline]] void RememberMatchingRow(const Row (&table)[N], RouteMemo& memo, uint32_t family,
                                           uint32_t version) {
  const Row& row = FirstMatchingRow(table, family, version);
  memo = {family, version, static_cast<uint32_t>(&row - table), true};
}

template <typename Row, size_t N>
const Row& RememberedMatchingRow(const Row (&table)[N], RouteMemo& memo, uint32_t family,
                                 uint32_t version) {
  if (!memo.valid || memo.family != family || memo.version != version) [[unlikely]] {
    RememberMatchingRow(table, memo, family, version);
  }
  return table[memo.index];
}
