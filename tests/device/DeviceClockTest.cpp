// The terminal's clock through its exports: the DeviceTime block read before the reply and split
// into the host's outputs with the day of the week; the host's time or a checked date sent as a
// block right after the command.
#include <cstdint>

#include "ORVEXDLL.h"
#include "core/DeviceTime.h"
#include "device/DeviceClock.h"
#include "platform/LocalClock.h"
#include "tests/support/ContextTest.h"

namespace {

class DeviceClock : public ContextTest {};

// The block comes before the reply here, so a caller already holds the time when it learns whether
// the terminal accepted the command. With status 0 the block is still delivered, which is what the
// refused-read test relies on.
LinkScript GetTimeScript(DeviceTime t, uint32_t status = 1) {
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(270, 0, 4).ReceiveData(Le32({t})).Reply(status, 0);
  return s;
}

// Sending mirrors the read: the block leaves straight after the command and a single reply closes
// the exchange.
LinkScript SetTimeScript(DeviceTime t) {
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(271, 0, 4).SendData(Le32({t})).Reply(1, 0);
  return s;
}

// No case expects -1 in any field, so a field that an export left alone shows up at once.
struct Clock {
  int32_t year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, dayOfWeek = -1;
};

TEST_F(DeviceClock, TheBlockIsSplitIntoDateTimeAndDayOfWeek) {
  DeviceContext& context = Make(3);
  struct Case {
    DeviceTime t;
    Clock expected;
  };
  // A DeviceTime counts seconds from 2000-01-01 00:00:00. So 86399 is 23 * 3600 + 59 * 60 + 59,
  // the last second of the first day, and 31622400 is 366 * 86400. The largest value is 49710 days
  // and 23295 seconds, hence 06:28:15; day 0 is weekday 7, and 49710 leaves 3 when divided by 7,
  // which gives weekday 3.
  const Case cases[] = {
      {0, {2000, 1, 1, 0, 0, 0, 7}},         // a Saturday
      {86400, {2000, 1, 2, 0, 0, 0, 1}},     // Sunday
      {86399, {2000, 1, 1, 23, 59, 59, 7}},  //
      {31622400, {2001, 1, 1, 0, 0, 0, 2}},  // 2000 has 366 days; a Monday
      {MakeDeviceTime(24, 2, 29, 12, 34, 56), {2024, 2, 29, 12, 34, 56, 5}},  // a Thursday
      {0xFFFFFFFFu, {2136, 2, 6, 6, 28, 15, 3}},  // the last; 2100 is a leap year here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    GetTimeScript(c.t).Install();
    Clock got;
    EXPECT_EQ(_GetDeviceTime(kMachine, &got.year, &got.month, &got.day, &got.hour, &got.minute,
                             &got.second, &got.dayOfWeek),
              1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(got.year, c.expected.year);
    EXPECT_EQ(got.month, c.expected.month);
    EXPECT_EQ(got.day, c.expected.day);
    EXPECT_EQ(got.hour, c.expected.hour);
    EXPECT_EQ(got.minute, c.expected.minute);
    EXPECT_EQ(got.second, c.expected.second);
    EXPECT_EQ(got.dayOfWeek, c.expected.dayOfWeek);
  }
}

TEST_F(DeviceClock, TheTimeOfDayOutputsMayBeNullTheDateOutputsMayNot) {
  DeviceContext& context = Make(3);
  Clock got;
  // This is 2 January at 01:02:03. The time of day is not zero, yet with its three pointers null
  // the date and weekday still have to come out.
  GetTimeScript(86400 + 3723).Install();
  EXPECT_EQ(_GetDeviceTime(kMachine, &got.year, &got.month, &got.day, nullptr, nullptr, nullptr,
                           &got.dayOfWeek),
            1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(got.day, 2);
  EXPECT_EQ(got.dayOfWeek, 1);
  int32_t v = 0;
  // Year, month, day and day of the week, in that order; the last is passed after the time-of-day
  // pointers in the call below.
  int32_t* needed[4] = {&v, &v, &v, &v};
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    int32_t* outs[4] = {needed[0], needed[1], needed[2], needed[3]};
    outs[missing] = nullptr;
    // An empty script: the null pointer has to be noticed before the terminal is even selected.
    LinkScript().Install();
    EXPECT_EQ(_GetDeviceTime(kMachine, outs[0], outs[1], outs[2], &v, &v, &v, outs[3]), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
  }
}

TEST_F(DeviceClock, ARefusedReadWritesNothing) {
  DeviceContext& context = Make(3);
  // The block for 2 January arrives before the refusal, so the outputs may be filled only after
  // the reply has been judged.
  GetTimeScript(86400, 0).Install();
  Clock got;
  EXPECT_EQ(_GetDeviceTime(kMachine, &got.year, &got.month, &got.day, &got.hour, &got.minute,
                           &got.second, &got.dayOfWeek),
            0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(got.year, -1);
  EXPECT_EQ(got.hour, -1);
  EXPECT_EQ(got.dayOfWeek, -1);
}

TEST_F(DeviceClock, SetTime1ChecksEachFieldAndSendsTheLastTwoDigitsOfTheYear) {
  DeviceContext& context = Make(3);
  struct Case {
    int32_t year, month, day, hour, minute, second;
    bool sent;
    DeviceTime t;
  };
  // The year counts by its remainder on division by 100: 1999 gives 99 and 2100 gives 0, while -1
  // gives -1 and is refused. The day is checked against its month, so 29 February passes in 2024
  // and fails in 2023. In the rows that are not sent, t is unused.
  const Case cases[] = {
      {2024, 2, 29, 23, 59, 59, true, MakeDeviceTime(24, 2, 29, 23, 59, 59)},
      {2023, 2, 29, 0, 0, 0, false, 0},
      {2023, 2, 28, 0, 0, 0, true, MakeDeviceTime(23, 2, 28, 0, 0, 0)},
      {1999, 12, 31, 0, 0, 0, true, MakeDeviceTime(99, 12, 31, 0, 0, 0)},  // 2099
      {2100, 1, 1, 0, 0, 0, true, 0},                                      // 2000
      {2000, 1, 1, 0, 0, 1, true, 1},
      {-1, 1, 1, 0, 0, 0, false, 0},
      {-100, 1, 1, 0, 0, 0, true, 0},  // a multiple of 100 gives yy 0
      {2024, 0, 1, 0, 0, 0, false, 0},
      {2024, 13, 1, 0, 0, 0, false, 0},
      {2024, 4, 30, 0, 0, 0, true, MakeDeviceTime(24, 4, 30, 0, 0, 0)},
      {2024, 4, 31, 0, 0, 0, false, 0},
      {2024, 1, 0, 0, 0, 0, false, 0},
      {2024, 1, 1, 24, 0, 0, false, 0},
      {2024, 1, 1, 0, 60, 0, false, 0},
      {2024, 1, 1, 0, 0, 60, false, 0},
      {2024, 1, 1, -1, 0, 0, false, 0},
      {2024, 1, 1, 0, -1, 0, false, 0},
      {2024, 1, 1, 0, 0, -1, false, 0},
  };
  // A refused date must cause no link call, hence the empty script and lastError 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                    << ":" << c.minute << ":" << c.second);
    (c.sent ? SetTimeScript(c.t) : LinkScript()).Install();
    EXPECT_EQ(_SetDeviceTime1(kMachine, c.year, c.month, c.day, c.hour, c.minute, c.second),
              c.sent ? 1 : 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.sent ? 0u : 4u);
  }
}

// The block of the example 2024-02-29 23:59:59, byte by byte.
TEST_F(DeviceClock, TheBlockIsTheLittleEndianDeviceTime) {
  Make(3);
  // DaysFromDate counts 2000-01-01 as day 1, so one is taken off. 2024-02-29 is day 8826, and 8825
  // * 86400 + 86399 = 762566399, or 0x2D73D6FF.
  const DeviceTime t = (DaysFromDate(24, 2, 29) - 1) * 86400u + 86399u;
  ASSERT_EQ(t, 762566399u);
  // The bytes are spelled out rather than built with Le32, so the byte order is checked
  // independently of that helper.
  LinkScript()
      .Select(kMachine)
      .Command(271, 0, 4)
      .SendData({0xFF, 0xD6, 0x73, 0x2D})
      .Reply(1, 0)
      .Install();
  EXPECT_EQ(_SetDeviceTime1(kMachine, 2024, 2, 29, 23, 59, 59), 1);
  EXPECT_SCRIPT_DONE();
}

// _SetDeviceTime sends the host's local time: read the clock around the call and accept either.
TEST_F(DeviceClock, SetTimeSendsTheHostsLocalTime) {
  DeviceContext& context = Make(3);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DeviceTime before = CurrentDeviceTime();
    SetTimeScript(before).Install();
    // The result is held back until the clock has been read again; judging it here would fail the
    // test whenever a second passed between building the script and sending.
    const int32_t result = _SetDeviceTime(kMachine);
    if (CurrentDeviceTime() != before) continue;  // the second turned over meanwhile: again
    EXPECT_EQ(result, 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    return;
  }
  ADD_FAILURE() << "the clock kept turning over";
}

TEST(DayOfWeek, CountsFromSundayAsOne) {
  EXPECT_EQ(DayOfWeek(0, 1, 1), 7);     // 2000-01-01, a Saturday
  EXPECT_EQ(DayOfWeek(0, 1, 2), 1);     // Sunday
  EXPECT_EQ(DayOfWeek(26, 1, 5), 2);    // 2026-01-05, a Monday
  EXPECT_EQ(DayOfWeek(99, 12, 31), 5);  // 2099-12-31, a Thursday
}

}  // namespace
