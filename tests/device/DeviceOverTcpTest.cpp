// Device management end to end: the exports over loopback TCP against the terminal simulator.
// Every setter is followed by its getter and by a look at the simulator's state; the clock runs;
// each clearing command empties what it names and no more; power-off ends the connection.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DeviceTime.h"
#include "standins/simulator/DeviceState.h"
#include "standins/simulator/LogState.h"
#include "standins/simulator/StoredData.h"
#include "standins/simulator/SuperLogState.h"
#include "standins/simulator/UserState.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"

namespace {

// Calls the exported functions over loopback TCP and checks each command from two sides: through
// another export that reads the result back, and in the simulator's own state. A test first
// connects a machine number to a simulator built from its configuration, then passes the same
// number to each export. The tests that loop over cases take a new machine number and a new
// simulator each time, so nothing set or cleared in one case reaches the next. An export's return
// value only says whether it worked; the last error tells a refusal, a lost connection and an
// empty result apart.
class DeviceOverTcp : public HostOverLoopback {
 protected:
  static int32_t Status(uint32_t machine, int32_t index) {
    // Starts at -1, which is no count, so a call that writes nothing cannot pass for an empty
    // table.
    int32_t value = -1;
    EXPECT_EQ(_GetDeviceStatus(machine, index, &value), 1) << "status " << index;
    return value;
  }
};

struct Clock {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, dayOfWeek = 0;
};

// Fills the fields in place, so the same Clock can be read again and again in a polling loop.
bool ReadClock(uint32_t machine, Clock& c) {
  return _GetDeviceTime(machine, &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second,
                        &c.dayOfWeek) != 0;
}

DeviceTime AsDeviceTime(const Clock& c) {
  // MakeDeviceTime takes the year counted from 2000 while the export gives it in full: 2031 goes
  // in as 31.
  return MakeDeviceTime(c.year - 2000, c.month, c.day, c.hour, c.minute, c.second);
}

TEST_F(DeviceOverTcp, IdentityComesFromTheTerminalsCommandLine) {
  TerminalConfig config{.family = 3, .version = 1042};
  // 32 characters is the longest serial number the simulator's options accept, so this shows that
  // the last one is not lost on the way.
  config.device.serialNumber = std::string(32, 'S');
  config.device.productCode = "PX-77";
  config.device.uniqueId = 0x0123456789ABCDEFull;
  config.device.backupNumber = 0xFFFFFFFFu;
  Connected(1, config);

  BSTR text = nullptr;
  ASSERT_EQ(_GetSerialNumber(1, &text), 1);
  EXPECT_EQ(Narrow(text), std::string(32, 'S'));
  // The caller owns the string from each of these exports. It is freed before `text` is used
  // again, as the next call overwrites the pointer.
  SysFreeString(text);
  ASSERT_EQ(_GetProductCode(1, &text), 1);
  EXPECT_EQ(Narrow(text), "PX-77");
  SysFreeString(text);
  ASSERT_EQ(_GetDeviceUniqueID1(1, &text), 1);
  // Sixteen hex digits in upper case, with the leading zero kept.
  EXPECT_EQ(Narrow(text), "0123456789ABCDEF");
  SysFreeString(text);
  VARIANT v;
  VariantInit(&v);
  ASSERT_EQ(_GetDeviceUniqueID(1, &v), 1);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(Narrow(v.bstrVal), "0123456789ABCDEF");
  // Frees the string inside the VARIANT too, so v.bstrVal must not be used after this.
  VariantClear(&v);
  // The number is itself the return value, so 0xFFFFFFFF comes back as -1. Only the last error of
  // 0 on the next line shows that the call worked.
  EXPECT_EQ(_GetBackupNumber(1), -1);
  EXPECT_EQ(LastError(1), 0u);

  // `brand` starts at 9 because 0 is expected: a call that left it alone would be noticed.
  uint32_t big = 0, brand = 9, family = 0, version = 0;
  ASSERT_EQ(_GetDeviceModel(1, &big, &brand, &family, &version), 1);
  EXPECT_EQ(big, 1u);
  EXPECT_EQ(brand, 0u);
  EXPECT_EQ(family, 3u);
  EXPECT_EQ(version, 1042u);
}

TEST_F(DeviceOverTcp, SettingsEnablingAndDoorAreKept) {
  TerminalSimulator& terminal = Connected(1, {.family = 8, .version = 1});
  int32_t value = 0;
  ASSERT_EQ(_GetDeviceInfo(1, 9, &value), 1);
  EXPECT_EQ(value, 3) << "a new terminal's setting 9 is its least value";
  ASSERT_EQ(_SetDeviceInfo(1, 9, 7), 1);
  // A negative value shows that settings keep their sign both ways.
  ASSERT_EQ(_SetDeviceInfo(1, 20, -5), 1);
  ASSERT_EQ(_GetDeviceInfo(1, 9, &value), 1);
  EXPECT_EQ(value, 7);
  ASSERT_EQ(_GetDeviceInfo(1, 20, &value), 1);
  EXPECT_EQ(value, -5);
  // The object from Lock() is a temporary that ends with the statement, so it is not held while
  // the next export waits for the terminal's answer.
  EXPECT_EQ(terminal.Terminal().Lock().Get<DeviceState>().settings[9], 7);
  // A setting the terminal does not know is refused by it.
  EXPECT_EQ(_SetDeviceInfo(1, 28, 1), 0);
  // 5 is the code for a terminal that answered and refused, here for settings 28 and 0 and below
  // for door status 0.
  EXPECT_EQ(LastError(1), 5u);
  EXPECT_EQ(_GetDeviceInfo(1, 0, &value), 0);
  EXPECT_EQ(LastError(1), 5u);

  // Turned off and then on, so both directions are seen whatever the terminal started with.
  ASSERT_EQ(_EnableDevice(1, 0), 1);
  EXPECT_FALSE(terminal.Terminal().Lock().Get<DeviceState>().enabled);
  ASSERT_EQ(_EnableDevice(1, 1), 1);
  EXPECT_TRUE(terminal.Terminal().Lock().Get<DeviceState>().enabled);

  int32_t door = 0;
  ASSERT_EQ(_GetDoorStatus(1, &door), 1);
  EXPECT_EQ(door, 1);
  ASSERT_EQ(_SetDoorStatus(1, 3), 1);
  ASSERT_EQ(_GetDoorStatus(1, &door), 1);
  EXPECT_EQ(door, 3);
  EXPECT_EQ(terminal.Terminal().Lock().Get<DeviceState>().door, 3u);
  EXPECT_EQ(_SetDoorStatus(1, 0), 0) << "0 is no door status";
  EXPECT_EQ(LastError(1), 5u);
}

TEST_F(DeviceOverTcp, TheClockIsSetThenRuns) {
  TerminalSimulator& terminal = Connected(1, {.family = 3});
  // Two seconds before the year ends, so the running clock has to carry through minute, hour, day,
  // month and year.
  ASSERT_EQ(_SetDeviceTime1(1, 2031, 12, 31, 23, 59, 58), 1);
  const DeviceTime set = MakeDeviceTime(31, 12, 31, 23, 59, 58);
  EXPECT_EQ(terminal.Terminal().Lock().Get<DeviceState>().clockSetTo, set);
  Clock c;
  ASSERT_TRUE(ReadClock(1, c));
  EXPECT_GE(AsDeviceTime(c), set);
  // A DeviceTime counts seconds; one may pass between setting the clock and reading it.
  EXPECT_LE(AsDeviceTime(c), set + 1);
  // Wednesday is 4, which fits a week counted from Sunday as 1.
  EXPECT_EQ(c.dayOfWeek, 4) << "2031-12-31 is a Wednesday";
  // A few seconds later it has moved on, into the next year.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls until 00:00:01, three seconds after the time set. The ten-second limit keeps a clock
  // that stands still from hanging the test; the check after the loop then fails.
  while (AsDeviceTime(c) < set + 3 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(ReadClock(1, c));
  }
  EXPECT_GE(AsDeviceTime(c), set + 3);
  EXPECT_EQ(c.year, 2032);
  EXPECT_EQ(c.month, 1);
  EXPECT_EQ(c.day, 1);

  // Set to the host's local time: read back within a second or two of it.
  ASSERT_EQ(_SetDeviceTime(1), 1);
  ASSERT_TRUE(ReadClock(1, c));
  // Read after the terminal's clock. The other way round, a second ticking over in between could
  // put the terminal ahead of the host and fail the next check.
  const DeviceTime host = CurrentDeviceTime();
  EXPECT_LE(AsDeviceTime(c), host);
  EXPECT_GE(AsDeviceTime(c) + 2, host);
}

TEST_F(DeviceOverTcp, BellSchedulesOfEachSizeComeBackAsSet) {
  struct Case {
    uint32_t family, version;
    // `plane` is the width of one column in the host's table, `planes` the number of columns, and
    // `entries` how many slots of each column are used. In the row with 12 and 10, slots 10 and 11
    // of each column stay 0.
    uint32_t plane, planes, entries;
    const char* brand;
  };
  const Case cases[] = {
      {3, 0, 12, 3, 12, nullptr}, {3, 262, 24, 3, 24, nullptr}, {12, 0, 24, 3, 24, nullptr},
      {4, 0, 12, 3, 10, nullptr}, {4, 0, 8, 3, 8, "Tamsova"},   {1, 0, 8, 4, 8, "Tamsova"},
      {9, 0, 12, 3, 12, nullptr},
  };
  uint32_t machine = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    TerminalSimulator& terminal = Connected(machine, {.family = c.family, .version = c.version});
    // The brand has to be set before the table is sent, because it changes the layout: family 4
    // has columns of 12 without it and of 8 with it.
    if (c.brand != nullptr) {
      ASSERT_EQ(_SetMachineType(machine, Wide(c.brand).c_str()), 1);
    }
    std::vector<uint8_t> table(c.plane * c.planes, 0);
    // Entry 3, for example, gets 1 in the first column, 6 + 3 / 2 = 7 in the second and 30 in the
    // third. With 24 entries the hours end at 6 + 11 = 17.
    for (uint32_t i = 0; i < c.entries; ++i) {
      table[i] = i % 2;                                           // every other bell active
      table[c.plane + i] = static_cast<uint8_t>(6 + i / 2);       // an hour apart
      table[2 * c.plane + i] = static_cast<uint8_t>(i % 2 * 30);  // half past for the inactive
      if (c.planes == 4) table[3 * c.plane + i] = static_cast<uint8_t>(0x40 + i);
    }
    ASSERT_EQ(_SetBellTime(machine, 8, table.data()), 1);
    EXPECT_EQ(terminal.Terminal().Lock().Get<DeviceState>().bellValue, 8);
    // Filled with 0xEE so that a byte the read leaves untouched differs from the table, the unused
    // slots included.
    std::vector<uint8_t> back(c.plane * c.planes, 0xEE);
    int32_t bellValue = 0;
    ASSERT_EQ(_GetBellTime(machine, &bellValue, back.data()), 1);
    EXPECT_EQ(bellValue, 8);
    EXPECT_EQ(back, table);
    ++machine;
  }
}

TEST_F(DeviceOverTcp, LongInfoTablesComeBackAsSet) {
  struct Case {
    uint32_t family, version;
    const char* brand;
  };
  uint32_t machine = 1;
  for (const Case& c : {Case{8, 0, nullptr}, Case{3, 0, nullptr}, Case{1, 0, "Tamsova"}}) {
    SCOPED_TRACE(testing::Message() << "family " << c.family);
    TerminalSimulator& terminal = Connected(machine, {.family = c.family, .version = c.version});
    if (c.brand != nullptr) {
      ASSERT_EQ(_SetMachineType(machine, Wide(c.brand).c_str()), 1);
    }
    // Of these three cases only family 8 has a value in each kind 3 word; family 3 would need
    // version 261 or later.
    const bool values = c.family == 8;
    // Indexed by kind, so the empty first table stands for kind 0, which does not exist. Kind 3
    // has 400 words of four elements, or five with values: 1600 or 2000.
    std::vector<std::vector<int32_t>> tables = {
        {},
        {2, 28, 8, 30},
        {12, 31, 23, 59},
        std::vector<int32_t>(values ? 2000 : 1600, 0),
        std::vector<int32_t>(50, 0),
        std::vector<int32_t>(50, 0),
        std::vector<int32_t>(768, 0),
        std::vector<int32_t>(50, 0),
    };
    const size_t stride = values ? 5 : 4;
    tables[3][0] = 8;  // word 0: 08:00 to 17:15, value 3
    tables[3][2] = 17;
    tables[3][3] = 15;
    if (values) tables[3][4] = 3;
    tables[3][stride * 399 + 2] = 23;  // the last word: 00:00 to 23:00
    tables[4][0] = 4;                  // value first
    tables[4][1] = 12;
    tables[5][49] = 59;
    tables[6][0] = 12;  // 12-25, value 7
    tables[6][1] = 25;
    tables[6][2] = 7;
    // Element 767 is the value of entry 255. Its month and day stay 0, and the value must survive
    // all the same.
    tables[6][767] = 5;  // the empty last entry with value 5
    tables[7][0] = 1;
    tables[7][49] = 1;
    for (uint32_t kind = 1; kind <= 7; ++kind) {
      SCOPED_TRACE(kind);
      ASSERT_EQ(_SetDeviceLongInfo(machine, kind, tables[kind].data()), 1);
      // -1 occurs in none of the tables, so an element that is not filled shows up.
      std::vector<int32_t> back(tables[kind].size(), -1);
      ASSERT_EQ(_GetDeviceLongInfo(machine, kind, back.data()), 1);
      EXPECT_EQ(back, tables[kind]);
    }
    // Five flags go into each byte. Element 49 is 9 * 5 + 4, so it lands in byte 9 as bit 4, 0x10.
    const std::vector<uint8_t> block = terminal.Terminal().Lock().Get<DeviceState>().longInfo[7];
    EXPECT_EQ(block[0], 0x01);
    EXPECT_EQ(block[9], 0x10);
    ++machine;
  }
}

TEST_F(DeviceOverTcp, StatusCountsFollowTheTerminalsData) {
  // The three counts differ, so an answer taken from the wrong table cannot match.
  TerminalSimulator& terminal = Connected(
      1, {.family = 3, .records = 42, .superLog = {.records = 17}, .users = {.users = 12}});
  EXPECT_EQ(Status(1, kStatusGeneralLogRecords), 42);
  EXPECT_EQ(Status(1, kStatusSuperLogRecords), 17);
  EXPECT_EQ(Status(1, kStatusUsers), 12);
  uint32_t managers = 0, fingerprints = 0, passwords = 0, cards = 0;
  {
    // Held for this block only: the Status calls below need the simulator to answer again.
    TerminalState::Locked state = terminal.Terminal().Lock();
    for (const auto& [number, user] : state.Get<UserTable>().users) {
      managers += user.privilege > 0 ? 1 : 0;
      // A user's pieces are keyed by backup number: 0 to 9 count as fingerprints, 10 as a password
      // and 11 as a card.
      for (const auto& [backup, bytes] : user.pieces) {
        fingerprints += backup <= 9 ? 1 : 0;
        passwords += backup == 10 ? 1 : 0;
        cards += backup == 11 ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(Status(1, kStatusManagers), static_cast<int32_t>(managers));
  EXPECT_EQ(Status(1, kStatusFingerprints), static_cast<int32_t>(fingerprints));
  EXPECT_EQ(Status(1, kStatusPasswords), static_cast<int32_t>(passwords));
  EXPECT_EQ(Status(1, kStatusCards), static_cast<int32_t>(cards));
  // Without this the comparison of fingerprints could pass as 0 against 0.
  EXPECT_GT(fingerprints, 0u);
  int32_t value = 0;
  EXPECT_EQ(_GetDeviceStatus(1, 99, &value), 0) << "an index the terminal does not know";
  EXPECT_EQ(LastError(1), 5u);
}

// Each clearing command on a fresh terminal: what it names is gone (read back with the log and
// user-id exports and the status counts), the rest is still there.
TEST_F(DeviceOverTcp, EachClearingCommandEmptiesWhatItNamesAndNoMore) {
  struct Case {
    const char* name;
    // The type carries the exports' calling convention, so their addresses fit without a cast.
    int32_t(ORVEX_STDCALL* clear)(uint32_t);
    bool enroll, generalLog, superLog;  // emptied
  };
  const Case cases[] = {
      {"keeper data", _ClearKeeperData, true, true, true},
      {"enrolment data", _EmptyEnrollData, true, false, false},
      {"general log", _EmptyGeneralLogData, false, true, false},
      {"super log", _EmptySuperLogData, false, false, true},
  };
  uint32_t machine = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSimulator& terminal = Connected(
        machine, {.family = 3, .records = 30, .superLog = {.records = 20}, .users = {.users = 7}});
    ASSERT_EQ(c.clear(machine), 1);
    EXPECT_EQ(LastError(machine), 0u);
    EXPECT_EQ(Status(machine, kStatusUsers), c.enroll ? 0 : 7);
    EXPECT_EQ(Status(machine, kStatusSuperLogRecords), c.superLog ? 0 : 20);
    EXPECT_EQ(Status(machine, kStatusGeneralLogRecords), c.generalLog ? 0 : 30);
    ASSERT_EQ(_ReadAllGLogData(machine), 1);
    // Reading an empty log still returns 1; the last error of 6 is what says there was nothing.
    // The super log and the user ids behave the same way below.
    EXPECT_EQ(LastError(machine), c.generalLog ? 6u : 0u);
    ASSERT_EQ(_ReadAllSLogData(machine), 1);
    EXPECT_EQ(LastError(machine), c.superLog ? 6u : 0u);
    ASSERT_EQ(_ReadAllUserID(machine), 1);
    EXPECT_EQ(LastError(machine), c.enroll ? 6u : 0u);
    EXPECT_EQ(terminal.Terminal().Lock().Get<LogState>().general.count, c.generalLog ? 0u : 30u);
    EXPECT_EQ(terminal.Terminal().Lock().Get<SuperLogState>().count, c.superLog ? 0u : 20u);
    EXPECT_EQ(terminal.Terminal().Lock().Get<UserTable>().users.empty(), c.enroll);
    ++machine;
  }
}

TEST_F(DeviceOverTcp, PowerOffEndsTheConnection) {
  TerminalSimulator& terminal = Connected(1, {.family = 3});
  EXPECT_EQ(_PowerOnAllDevice(1), 1);
  ASSERT_EQ(_PowerOffDevice(1), 1);
  // The command itself is answered and leaves no error; the next call is the one that finds the
  // connection gone.
  EXPECT_EQ(LastError(1), 0u);
  EXPECT_EQ(terminal.Terminal().Lock().Get<DeviceState>().powerOffs, 1u);
  int32_t door = 0;
  EXPECT_EQ(_GetDoorStatus(1, &door), 0) << "the terminal is gone";
  const uint32_t error = LastError(1);
  // Either code will do, but not 5, which would mean that the terminal was still there to refuse.
  EXPECT_TRUE(error == 2u || error == 3u) << error;
  // A new connection finds the terminal again.
  _Disconnect(1);
  Bstr address("127.0.0.1");
  // The same simulator on the same port, so it must still accept connections after a power-off.
  ASSERT_EQ(_ConnectTcpip(1, &address, terminal.Port(), 0), 1);
  EXPECT_EQ(_GetDoorStatus(1, &door), 1);
}

}  // namespace
