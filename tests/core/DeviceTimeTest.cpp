/*
 * Checks the conversion between a 32-bit count of seconds and its date and time fields. Day
 * numbers count from 1, with day 1 being 1 January of year 0, and each fourth year is a leap year
 * without a century exception. WalkDays recomputes dates by plain subtraction as an independent
 * check of DateFromDays.
 */
#include <gtest/gtest.h>

#include "core/DeviceTime.h"

namespace {

struct Split {
  int32_t yy, month, day, hour, minute, second;
  bool operator==(const Split&) const = default;
};

Split SplitOf(DeviceTime t) {
  Split s{};
  SplitDeviceTime(t, &s.yy, &s.month, &s.day, &s.hour, &s.minute, &s.second);
  return s;
}

// The year-by-year and month-by-month walk that the closed form must agree with.
void WalkDays(int32_t n, int32_t& yy, int32_t& month, int32_t& day) {
  static const int32_t lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  yy = 0;
  for (;;) {
    const int32_t length = yy % 4 == 0 ? 366 : 365;
    // n counts from 1, so a day equal to the length still belongs to this year: 366 is the last
    // day of year 0 and 367 the first of year 1. For n of 0 or less both loops end at once and day
    // is n itself.
    if (n <= length) break;
    n -= length;
    ++yy;
  }
  month = 1;
  for (;;) {
    const int32_t length = lengths[month] + (month == 2 && yy % 4 == 0 ? 1 : 0);
    if (n <= length) break;
    n -= length;
    ++month;
  }
  day = n;
}

TEST(DeviceTime, SplitsTheWorkedExamples) {
  EXPECT_EQ(SplitOf(0), (Split{0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(SplitOf(86399), (Split{0, 1, 1, 23, 59, 59}));
  EXPECT_EQ(SplitOf(86400), (Split{0, 1, 2, 0, 0, 0}));
  EXPECT_EQ(SplitOf(31622400), (Split{1, 1, 1, 0, 0, 0}));
  // 49710 whole days leave 23295 seconds, which is 6:28:15.
  EXPECT_EQ(SplitOf(4294967295u), (Split{136, 2, 6, 6, 28, 15}));
}

TEST(DeviceTime, DaysFromDateExamples) {
  EXPECT_EQ(DaysFromDate(0, 1, 1), 1u);
  EXPECT_EQ(DaysFromDate(1, 1, 1), 367u);
  EXPECT_EQ(DaysFromDate(0, 3, 1), 61u);
  EXPECT_EQ(DaysFromDate(20, 12, 31), 7671u);
  int32_t yy, month, day;
  DateFromDays(7671, &yy, &month, &day);
  EXPECT_EQ(yy, 20);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
}

TEST(DeviceTime, DateFromDaysAgreesWithTheWalkOverTheWholeRange) {
  // 49711 is the day number of the largest 32-bit time, and the loop goes one past it. Values
  // below 1 are compared with the walk but not converted back.
  for (int32_t n = -3; n <= 49711 + 1; ++n) {
    int32_t a[3], b[3];
    DateFromDays(n, &a[0], &a[1], &a[2]);
    WalkDays(n, b[0], b[1], b[2]);
    ASSERT_EQ(a[0], b[0]) << n;
    ASSERT_EQ(a[1], b[1]) << n;
    ASSERT_EQ(a[2], b[2]) << n;
    if (n >= 1) {
      ASSERT_EQ(DaysFromDate(a[0], a[1], a[2]), static_cast<uint32_t>(n));
    }
  }
}

TEST(DeviceTime, NullOutputsAreSkipped) {
  int32_t minute = -1;
  SplitDeviceTime(3600 + 120, nullptr, nullptr, nullptr, nullptr, &minute, nullptr);
  EXPECT_EQ(minute, 2);
  DateFromDays(400, nullptr, nullptr, nullptr);
}

TEST(DeviceTime, DaysInMonth) {
  EXPECT_EQ(DaysInMonth(0, 2), 29u);
  EXPECT_EQ(DaysInMonth(1, 2), 28u);
  EXPECT_EQ(DaysInMonth(100, 2), 29u);
  EXPECT_EQ(DaysInMonth(1, 12), 31u);
  EXPECT_EQ(DaysInMonth(1, 13), 0u);
  EXPECT_EQ(DaysInMonth(1, 0), 0u);
}

TEST(DeviceTime, RoundTripsThroughMakeDeviceTime) {
  // One is taken off because day 1 starts at second 0.
  EXPECT_EQ(MakeDeviceTime(24, 3, 1, 0, 0, 0), (DaysFromDate(24, 3, 1) - 1) * 86400u);
  for (DeviceTime t : {0u, 59u, 86399u, 951782400u, 4000000000u, 4294967295u}) {
    const Split s = SplitOf(t);
    EXPECT_EQ(MakeDeviceTime(s.yy, s.month, s.day, s.hour, s.minute, s.second), t);
  }
}

TEST(DeviceTime, CurrentTimeIsAPlausibleDate) {
  const Split now = SplitOf(CurrentDeviceTime());
  EXPECT_GE(now.yy, 24);
  EXPECT_LE(now.yy, 99);
}

}  // namespace
