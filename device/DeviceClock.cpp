/*
 * Reads and sets the terminal's clock through a 4-byte block that holds one packed DeviceTime.
 * Both ways of setting it end in the same send helper and differ in where the time comes from: the
 * host's clock or checked caller values. Dates are handled with a two-digit year counted from
 * 2000.
 */
#include "device/DeviceClock.h"

#include "core/CommandExchange.h"
#include "core/LittleEndian.h"

namespace {

constexpr uint32_t kDeviceTimeBytes = 4;

// Expects a valid time, since nothing is checked here. The block goes out before the reply, with
// its byte count as parameter 2.
int32_t SendDeviceTime(DeviceContext& context, uint32_t machine, DeviceTime t) {
  Exchange exchange(context, machine);
  uint8_t block[kDeviceTimeBytes];
  WriteU32(block, t);
  const Block before[] = {Block::SendData(block, sizeof block)};
  if (!exchange.Run({.code = kSetDeviceTimeCommand, .p2 = kDeviceTimeBytes, .before = before})) {
    return 0;
  }
  return exchange.Succeed();
}

}  // namespace

int32_t DayOfWeek(int32_t yy, int32_t month, int32_t day) {
  // 2000-01-01 is a Saturday, which needs a day count of 1 modulo 7: (1 + 5) % 7 + 1 = 7. The next
  // day gives 0 + 1 = 1, Sunday.
  return static_cast<int32_t>((DaysFromDate(yy, month, day) + 5) % 7) + 1;
}

int32_t GetDeviceTimeImpl(DeviceContext& context, uint32_t machine, int32_t* year, int32_t* month,
                          int32_t* day, int32_t* hour, int32_t* minute, int32_t* second,
                          int32_t* dayOfWeek) {
  if (year == nullptr || month == nullptr || day == nullptr || dayOfWeek == nullptr) {
    return context.RejectArgument();
  }
  Exchange exchange(context, machine);
  uint8_t block[kDeviceTimeBytes];
  const Block before[] = {Block::ReceiveData(block, sizeof block)};
  if (!exchange.Run({.code = kGetDeviceTimeCommand, .p2 = kDeviceTimeBytes, .before = before})) {
    return 0;
  }
  // The year stays in two digits here because DayOfWeek takes it that way; only the caller's
  // output gets the 2000 added.
  int32_t yy = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  SplitDeviceTime(ReadU32(block), &yy, &mo, &d, &h, &mi, &s);
  *year = yy + 2000;
  *month = mo;
  *day = d;
  if (hour != nullptr) *hour = h;
  if (minute != nullptr) *minute = mi;
  if (second != nullptr) *second = s;
  *dayOfWeek = DayOfWeek(yy, mo, d);
  return exchange.Succeed();
}

// The host's time is taken before the exchange starts, so a delay in sending is not made up for.
int32_t SetDeviceTimeImpl(DeviceContext& context, uint32_t machine) {
  return SendDeviceTime(context, machine, CurrentDeviceTime());
}

std::optional<DeviceTime> DeviceTimeOfDate(int32_t year, int32_t month, int32_t day, int32_t hour,
                                           int32_t minute, int32_t second) {
  const int32_t yy = year % 100;
  // Unsigned tests refuse the negatives with the values above the range.
  if (static_cast<uint32_t>(yy) > 99) return std::nullopt;
  if (month < 1 || month > 12) return std::nullopt;
  // The month test must come first, as DaysInMonth gets the month cast to unsigned. The leap day
  // follows the two-digit year.
  if (day < 1 || day > static_cast<int32_t>(DaysInMonth(yy, static_cast<uint32_t>(month)))) {
    return std::nullopt;
  }
  if (static_cast<uint32_t>(hour) > 23 || static_cast<uint32_t>(minute) > 59 ||
      static_cast<uint32_t>(second) > 59) {
    return std::nullopt;
  }
  return MakeDeviceTime(yy, month, day, hour, minute, second);
}

int32_t SetDeviceTime1Impl(DeviceContext& context, uint32_t machine, int32_t year, int32_t month,
                           int32_t day, int32_t hour, int32_t minute, int32_t second) {
  const std::optional<DeviceTime> t = DeviceTimeOfDate(year, month, day, hour, minute, second);
  if (!t) return context.RejectArgument();
  return SendDeviceTime(context, machine, *t);
}
