// DeviceTime: an unsigned count of seconds since 2000-01-01 00:00:00 in the terminal's local
// time. Years are counted as yy = year - 2000; every yy divisible by 4 is a leap year (no century
// rule). Day numbers count from 1 = 2000-01-01.
#pragma once

#include <cstdint>

using DeviceTime = uint32_t;

// Day number of a date. The arguments are not checked: callers check month and day first.
uint32_t DaysFromDate(int32_t yy, int32_t month, int32_t day);

// Date of a day number; a null out pointer is skipped. Costs the same for any day number.
void DateFromDays(int32_t days, int32_t* yy, int32_t* month, int32_t* day);

// Splits a DeviceTime into its date and time of day; a null out pointer is skipped.
void SplitDeviceTime(DeviceTime t, int32_t* yy, int32_t* month, int32_t* day, int32_t* hour,
                     int32_t* minute, int32_t* second);

// Days in a month from 1 to 12 (0 for any other month).
uint32_t DaysInMonth(int32_t yy, uint32_t month);

// The DeviceTime of a broken-down date and time (yy, month 1 to 12, ...), in u32 arithmetic.
DeviceTime MakeDeviceTime(int32_t yy, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second);

// The host's local time now; the year 2100 gives yy 0.
DeviceTime CurrentDeviceTime();
