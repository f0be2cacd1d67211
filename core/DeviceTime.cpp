#include "core/DeviceTime.h"

#include "platform/LocalClock.h"

namespace {

constexpr int32_t kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kDaysInFourYears = 4 * 365 + 1;

constexpr bool IsLeap(int32_t yy) {
  return yy % 4 == 0;
}

// For each day of a year (0-based) its month, and for each month the days of the year before it.
struct MonthTable {
  uint8_t monthOfDay[366];
  int16_t daysBefore[13];
};

constexpr MonthTable MakeMonthTable(bool leap) {
  MonthTable table{};
  int32_t before = 0;
  for (int32_t m = 1; m <= 12; ++m) {
    table.daysBefore[m] = static_cast<int16_t>(before);
    const int32_t length = kMonthLength[m] + (leap && m == 2 ? 1 : 0);
    for (int32_t d = 0; d < length; ++d)
      table.monthOfDay[before + d] = static_cast<uint8_t>(m);
    before += length;
  }
  // Day 366 of a common year does not occur; it would belong to December.
  if (!leap) table.monthOfDay[365] = 12;
  return table;
}

constexpr MonthTable kCommonYear = MakeMonthTable(false);
constexpr MonthTable kLeapYear = MakeMonthTable(true);

}  // namespace

uint32_t DaysFromDate(int32_t yy, int32_t month, int32_t day) {
  // Wide arithmetic, wrapped to 32 bits at the end: no argument can overflow it.
  int64_t days = 0;
  if (yy > 0) days = 365 * int64_t{yy} + 1 + (int64_t{yy} - 1) / 4;
  for (int32_t m = 1; m < month && m <= 12; ++m)
    days += kMonthLength[m];
  if (IsLeap(yy) && month > 2) days += 1;
  days += day;
  return static_cast<uint32_t>(days);
}

void DateFromDays(int32_t days, int32_t* yy, int32_t* month, int32_t* day) {
  int32_t year = 0;
  int32_t n = days;
  if (n > 366) {
    // Whole four-year cycles (each a leap year and three common years), then whole years.
    const int32_t dayIndex = n - 1;
    year = dayIndex / kDaysInFourYears * 4;
    int32_t rest = dayIndex % kDaysInFourYears;
    if (rest >= 366) {
      rest -= 366;
      year += 1 + rest / 365;
      rest %= 365;
    }
    n = rest + 1;
  }
  int32_t m = 1;
  if (n > 0) {
    // The month of a day of the year from a table, and the days before it.
    const MonthTable& table = IsLeap(year) ? kLeapYear : kCommonYear;
    m = table.monthOfDay[n - 1];
    n -= table.daysBefore[m];
  }
  if (yy != nullptr) *yy = year;
  if (month != nullptr) *month = m;
  if (day != nullptr) *day = n;
}

void SplitDeviceTime(DeviceTime t, int32_t* yy, int32_t* month, int32_t* day, int32_t* hour,
                     int32_t* minute, int32_t* second) {
  const uint32_t ofDay = t % 86400;
  if (hour != nullptr) *hour = static_cast<int32_t>(ofDay / 3600);
  if (minute != nullptr) *minute = static_cast<int32_t>(ofDay % 3600 / 60);
  if (second != nullptr) *second = static_cast<int32_t>(t % 60);
  DateFromDays(static_cast<int32_t>(t / 86400 + 1), yy, month, day);
}

uint32_t DaysInMonth(int32_t yy, uint32_t month) {
  if (month < 1 || month > 12) return 0;
  return static_cast<uint32_t>(kMonthLength[month]) + (month == 2 && IsLeap(yy) ? 1 : 0);
}

DeviceTime MakeDeviceTime(int32_t yy, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second) {
  const uint32_t days = DaysFromDate(yy, month, day) - 1;
  return ((days * 24 + static_cast<uint32_t>(hour)) * 60 + static_cast<uint32_t>(minute)) * 60 +
         static_cast<uint32_t>(second);
}

DeviceTime CurrentDeviceTime() {
  const LocalDateTime now = CurrentLocalTime();
  return MakeDeviceTime(now.year % 100, now.month, now.day, now.hour, now.minute, now.second);
}
