/*
 * Splits a packed DeviceTime into calendar fields and adds the century to the year.
 */
#include "tests/logs/LogsOverTcp.h"

#include "core/DeviceTime.h"

When WhenOf(uint32_t time) {
  When w{};
  SplitDeviceTime(time, &w.year, &w.month, &w.day, &w.hour, &w.minute, &w.second);
  w.year += 2000;
  return w;
}
