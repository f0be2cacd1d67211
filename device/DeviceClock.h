// The terminal's clock: read as a date, a time of day and a day of the week; set to the host's
// local time or to a given date and time. The clock travels as a 4-byte DeviceTime data block.
#pragma once

#include <cstdint>
#include <optional>

#include "core/DeviceContext.h"
#include "core/DeviceTime.h"

enum DeviceClockCommandCode : uint32_t {
  kGetDeviceTimeCommand = 270,
  kSetDeviceTimeCommand = 271,
};

// The day of the week of a date, 1 = Sunday to 7 = Saturday (2000-01-01 is a Saturday).
int32_t DayOfWeek(int32_t yy, int32_t month, int32_t day);

// Reads the clock. The year (full, 2000 + yy), month, day and day-of-week outputs are needed; the
// hour, minute and second outputs may be null and are then skipped. Nothing is written unless
// the call succeeds.
int32_t GetDeviceTimeImpl(DeviceContext& context, uint32_t machine, int32_t* year, int32_t* month,
                          int32_t* day, int32_t* hour, int32_t* minute, int32_t* second,
                          int32_t* dayOfWeek);

// Sets the clock to the host's local time.
int32_t SetDeviceTimeImpl(DeviceContext& context, uint32_t machine);

// The DeviceTime of a date and time as _SetDeviceTime1 takes it, or nothing when a check fails:
// the year's last two digits (its remainder by 100, with its sign) must be 0 to 99, the month 1
// to 12, the day within the month, the hour 0 to 23 and the minute and second 0 to 59. Only the
// last two digits of the year count: 1999 gives 2099.
std::optional<DeviceTime> DeviceTimeOfDate(int32_t year, int32_t month, int32_t day, int32_t hour,
                                           int32_t minute, int32_t second);

// Sets the clock to a date and time; a check that fails stores lastError 4 and sends nothing.
int32_t SetDeviceTime1Impl(DeviceContext& context, uint32_t machine, int32_t year, int32_t month,
                           int32_t day, int32_t hour, int32_t minute, int32_t second);
