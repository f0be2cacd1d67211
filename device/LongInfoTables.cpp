#include "device/LongInfoTables.h"

#include "core/DeviceTime.h"
#include "core/LittleEndian.h"
#include "core/RouteRules.h"

namespace {

// A field of a block's unit: `width` bits from bit `shift`.
struct BitField {
  uint8_t shift;
  uint8_t width;

  constexpr uint32_t Mask() const { return (uint32_t{1} << width) - 1; }
  constexpr uint32_t Take(uint32_t unit) const { return (unit >> shift) & Mask(); }
  // The element reduced to the field's width, in its place.
  constexpr uint32_t Put(int32_t element) const {
    return (static_cast<uint32_t>(element) & Mask()) << shift;
  }
};

// TimePairWord, a u32: the flag (written as 1, not read), a small value, and two times of day.
constexpr BitField kPairFlag{0, 1};
constexpr BitField kPairValue{1, 9};
constexpr BitField kHour1{10, 5};
constexpr BitField kMinute1{15, 6};
constexpr BitField kHour2{21, 5};
constexpr BitField kMinute2{26, 6};
// MonthDayEntry, a u16: bits 0 and 1 are written as 0 and not read.
constexpr BitField kEntryMonth{2, 4};
constexpr BitField kEntryDay{6, 5};
constexpr BitField kEntryValue{11, 5};

// How a kind's block is cut into units, and which field each host element of a unit fills, in
// the host array's order.
struct UnitLayout {
  uint32_t blockBytes;
  uint32_t unitBytes;  // 4 (TimePairWord), 2 (MonthDayEntry) or 1 (FlagByte)
  uint32_t fixedBits;  // set in every unit that a write builds
  BitField fields[5];
  uint32_t fieldCount;
  bool anyNonZeroSets;  // a non-zero element sets its one-bit field (the flag bytes)

  constexpr uint32_t Units() const { return blockBytes / unitBytes; }
};

// clang-format off
// Kind 3's value, when the context carries it, is a fifth element handled apart (kKind3Values).
constexpr UnitLayout kTimePairs3 = {1600, 4, kPairFlag.Put(1), {kHour1, kMinute1, kHour2, kMinute2}, 4, false};
constexpr UnitLayout kTimePairs45 = {40, 4, kPairFlag.Put(1), {kPairValue, kHour1, kMinute1, kHour2, kMinute2}, 5, false};
constexpr UnitLayout kMonthDays = {512, 2, 0, {kEntryMonth, kEntryDay, kEntryValue}, 3, false};
constexpr UnitLayout kFlagBytes = {10, 1, 0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, 5, true};
// clang-format on

// Kinds 1 and 2: one DeviceTime as month, day, hour and minute.
constexpr uint32_t kMomentBytes = 4;
constexpr uint32_t kMomentElements = 4;

// Kind 3 in a context that carries values: only the words of groups 0 to 9 (8 words a group)
// carry one, below 16.
constexpr uint32_t kKind3ValueWords = 80;
constexpr int32_t kKind3ValueLimit = 16;

// The largest value of kinds 4, 5 and 6.
constexpr uint32_t kKind4MostValue = 4;
constexpr uint32_t kKind5MostValue = 5;
constexpr uint32_t kKind6MostValue = 7;

struct CarriesRow {
  FamilySet families;
  VersionRule version;
  bool carries;
};

// clang-format off
constexpr CarriesRow kCarriesRows[] = {
  // family           version           kind-3 values
  {Families(8, 12),   kAnyVersion,      true},
  {Families(3, 4, 13), VersionFrom(261), true},
  {kAnyFamily,        kAnyVersion,      false},
};
// clang-format on

// The families whose kind-3 words must have their first time before the second (when both are
// set), and those whose kind-5 words must not have it after.
constexpr FamilySet kKind3OrderedFamilies = Families(3, 4, 8, 12, 13);
constexpr FamilySet kKind5OrderedFamilies = Families(3, 4, 13);

uint32_t ReadUnit(const uint8_t* p, uint32_t bytes) {
  if (bytes == 4) return ReadU32(p);
  if (bytes == 2) return ReadU16(p);
  return p[0];
}

void WriteUnit(uint8_t* p, uint32_t bytes, uint32_t unit) {
  if (bytes == 4) {
    WriteU32(p, unit);
  } else if (bytes == 2) {
    WriteU16(p, static_cast<uint16_t>(unit));
  } else {
    p[0] = static_cast<uint8_t>(unit);
  }
}

uint32_t Stride(const UnitLayout& layout, uint32_t kind, bool carriesKind3Values) {
  return layout.fieldCount + (kind == 3 && carriesKind3Values ? 1 : 0);
}

const UnitLayout& LayoutOf(uint32_t kind) {
  switch (kind) {
    case 3:
      return kTimePairs3;
    case 4:
    case 5:
      return kTimePairs45;
    case 6:
      return kMonthDays;
    default:
      return kFlagBytes;
  }
}

// The unit of a write built from its host elements, each reduced to its field's width.
uint32_t PackUnit(const UnitLayout& layout, const int32_t* elements) {
  uint32_t unit = layout.fixedBits;
  for (uint32_t k = 0; k < layout.fieldCount; ++k) {
    const BitField& field = layout.fields[k];
    unit |= layout.anyNonZeroSets ? (elements[k] != 0 ? field.Put(1) : 0) : field.Put(elements[k]);
  }
  return unit;
}

// Seconds of the day of a word's first time (S) and second time (E).
uint32_t FirstTime(uint32_t word) {
  return (kHour1.Take(word) * 60 + kMinute1.Take(word)) * 60;
}
uint32_t SecondTime(uint32_t word) {
  return (kHour2.Take(word) * 60 + kMinute2.Take(word)) * 60;
}

bool TimesOfDayValid(uint32_t word) {
  return kHour1.Take(word) <= 23 && kMinute1.Take(word) <= 59 && kHour2.Take(word) <= 23 &&
         kMinute2.Take(word) <= 59;
}

bool BothTimesSet(uint32_t word) {
  return FirstTime(word) != 0 && SecondTime(word) != 0;
}

void DecodeMoment(const uint8_t* block, int32_t* array) {
  SplitDeviceTime(ReadU32(block), nullptr, &array[0], &array[1], &array[2], &array[3], nullptr);
}

bool EncodeMoment(const LongInfoWriteRules& rules, const int32_t* array, uint8_t* block) {
  const int32_t month = array[0];
  const int32_t day = array[1];
  const int32_t hour = array[2];
  const int32_t minute = array[3];
  if (month < 1 || month > 12) return false;
  if (day < 1 ||
      day > static_cast<int32_t>(DaysInMonth(rules.currentYy, static_cast<uint32_t>(month)))) {
    return false;
  }
  // A negative hour or minute would wrap the unsigned time far into the future: refused.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  // The date always lies in the year 2000 and the second is 0.
  WriteU32(block, MakeDeviceTime(0, month, day, hour, minute, 0));
  return true;
}

// Checks a built unit of kinds 3 to 6; may rewrite it (kind 6's empty entry).
bool CheckUnit(uint32_t kind, const LongInfoWriteRules& rules, uint32_t& unit) {
  switch (kind) {
    case 3:
      if (!TimesOfDayValid(unit)) return false;
      if (kKind3OrderedFamilies.Contains(rules.family) && BothTimesSet(unit) &&
          FirstTime(unit) >= SecondTime(unit)) {
        return false;
      }
      return true;
    case 4:
    case 5:
      return TimesOfDayValid(unit) &&
             kPairValue.Take(unit) <= (kind == 4 ? kKind4MostValue : kKind5MostValue);
    case 6: {
      const uint32_t month = kEntryMonth.Take(unit);
      const uint32_t day = kEntryDay.Take(unit);
      if (month == 0 || day == 0) {
        unit &= ~(kEntryMonth.Put(-1) | kEntryDay.Put(-1));
      } else if (month > 12 || day > DaysInMonth(rules.currentYy, month)) {
        // The month is tested before it picks a month's length.
        return false;
      }
      return kEntryValue.Take(unit) <= kKind6MostValue;
    }
    default:
      return true;
  }
}

}  // namespace

bool CarriesKind3Values(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kCarriesRows, family, version).carries;
}

std::optional<LongInfoShape> LongInfoShapeOf(uint32_t kind, bool carriesKind3Values) {
  if (kind < 1 || kind > kLongInfoKindCount) return std::nullopt;
  if (kind <= 2) return LongInfoShape{kMomentBytes, kMomentElements};
  const UnitLayout& layout = LayoutOf(kind);
  return LongInfoShape{layout.blockBytes,
                       layout.Units() * Stride(layout, kind, carriesKind3Values)};
}

void DecodeLongInfo(uint32_t kind, bool carriesKind3Values, const uint8_t* block, int32_t* array) {
  if (kind <= 2) {
    DecodeMoment(block, array);
    return;
  }
  const UnitLayout& layout = LayoutOf(kind);
  const uint32_t stride = Stride(layout, kind, carriesKind3Values);
  for (uint32_t u = 0; u < layout.Units(); ++u) {
    const uint32_t unit = ReadUnit(block + u * layout.unitBytes, layout.unitBytes);
    int32_t* elements = array + u * stride;
    for (uint32_t k = 0; k < layout.fieldCount; ++k)
      elements[k] = static_cast<int32_t>(layout.fields[k].Take(unit));
    if (stride > layout.fieldCount) {
      elements[layout.fieldCount] =
          u < kKind3ValueWords ? static_cast<int32_t>(kPairValue.Take(unit)) : 0;
    }
  }
}

bool EncodeLongInfo(uint32_t kind, const LongInfoWriteRules& rules, const int32_t* array,
                    uint8_t* block) {
  if (kind <= 2) return EncodeMoment(rules, array, block);
  const UnitLayout& layout = LayoutOf(kind);
  const uint32_t stride = Stride(layout, kind, rules.carriesKind3Values);
  for (uint32_t u = 0; u < layout.Units(); ++u) {
    const int32_t* elements = array + u * stride;
    uint32_t unit = PackUnit(layout, elements);
    if (!CheckUnit(kind, rules, unit)) return false;
    if (stride > layout.fieldCount && u < kKind3ValueWords) {
      // Tested before it is reduced: a negative value would go out as a large 9-bit one.
      const int32_t value = elements[layout.fieldCount];
      if (value < 0 || value >= kKind3ValueLimit) return false;
      unit |= kPairValue.Put(value);
    }
    WriteUnit(block + u * layout.unitBytes, layout.unitBytes, unit);
  }
  // Kind 5's order test runs once every word has been built and has passed its own tests.
  if (kind == 5 && kKind5OrderedFamilies.Contains(rules.family)) {
    for (uint32_t u = 0; u < layout.Units(); ++u) {
      const uint32_t word = ReadU32(block + u * layout.unitBytes);
      if (BothTimesSet(word) && FirstTime(word) > SecondTime(word)) return false;
    }
  }
  return true;
}
