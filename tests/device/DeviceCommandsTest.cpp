// The one-command controls through their exports, exchange by exchange: status and information
// values, settings and their ranges, enabling, power, backup number, clearing, door and model.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "library/Application.h"
#include "tests/support/ContextTest.h"

namespace {

// Must differ from kMachine, the number the tests register through Make.
constexpr uint32_t kUnregistered = 9;
// The reply time-out expected of the clearing commands, where the others use kTimeout.
constexpr uint32_t kClearing = 60000;

class DeviceCommands : public ContextTest {};

TEST_F(DeviceCommands, StatusIndexFromOneIsSentAndTheValueIsTheReplys) {
  DeviceContext& context = Make(3);
  for (const int32_t index : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(index);
    // Nothing is scripted, so an index below 1 has to be turned down before the terminal is
    // selected. The 77 shows that the host's variable is not reset on the way.
    LinkScript().Install();
    int32_t value = 77;
    EXPECT_EQ(_GetDeviceStatus(kMachine, index, &value), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
    EXPECT_EQ(value, 77);
  }
  // There is no upper limit: even INT32_MAX goes out, and it is left to the terminal to judge it.
  for (const int32_t index : {1, 6, INT32_MAX}) {
    SCOPED_TRACE(index);
    LinkScript()
        .Select(kMachine)
        .Command(264, static_cast<uint32_t>(index), 0)
        .Reply(1, 1234)
        .Install();
    int32_t value = 0;
    EXPECT_EQ(_GetDeviceStatus(kMachine, index, &value), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(value, 1234);
  }
}

TEST_F(DeviceCommands, InformationIndexIsSentUnchecked) {
  DeviceContext& context = Make(0);
  // A negative index travels as its 32-bit pattern, -3 as 0xFFFFFFFD. The reply's value comes back
  // the same way, so 0xFFFFFFFF reads as -1.
  for (const int32_t index : {0, -3, 27, 28}) {
    SCOPED_TRACE(index);
    LinkScript()
        .Select(kMachine)
        .Command(265, static_cast<uint32_t>(index), 0)
        .Reply(1, 0xFFFFFFFFu)
        .Install();
    int32_t value = 0;
    EXPECT_EQ(_GetDeviceInfo(kMachine, index, &value), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(value, -1);
  }
}

// The reply's value lands in the host's variable whenever a reply came, refused or not; a
// command that did not go out leaves it alone.
TEST_F(DeviceCommands, AStatusOrInformationValueIsTheReplysWhateverItsStatus) {
  DeviceContext& context = Make(0);
  using Read = std::function<int32_t(int32_t*)>;
  struct Case {
    const char* name;
    uint32_t code;
    Read read;
  };
  const Case cases[] = {
      {"status", 264, [](int32_t* v) { return _GetDeviceStatus(kMachine, 2, v); }},
      {"information", 265, [](int32_t* v) { return _GetDeviceInfo(kMachine, 2, v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t value = 5;
    // 0x10000 is not zero and still counts as a refusal; its low 16 bits are 0. The value 42 is
    // stored all the same, so a host has to go by the result and not by a changed variable.
    LinkScript().Select(kMachine).Command(c.code, 2, 0).Reply(0x10000, 42).Install();
    EXPECT_EQ(c.read(&value), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
    EXPECT_EQ(value, 42);
    value = 5;
    // The command itself fails to go out, which is lastError 2. With no reply there is nothing to
    // store and the 5 stays.
    LinkScript().Select(kMachine).Command(c.code, 2, 0).Fails().Install();
    EXPECT_EQ(c.read(&value), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 2u);
    EXPECT_EQ(value, 5);
    // Here the link delivers the reply's contents and then reports a failure. The call ends with 0
    // and lastError 3, but the 43 has already reached the host's variable.
    LinkScript().Select(kMachine).Command(c.code, 2, 0).Reply(1, 43).Fails(true).Install();
    EXPECT_EQ(c.read(&value), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 3u);
    EXPECT_EQ(value, 43) << "what the link wrote stays";
  }
}

TEST_F(DeviceCommands, SettingsOneToTwentySevenTakeOnlyTheirRanges) {
  DeviceContext& context = Make(3);
  struct Case {
    int32_t index;
    int32_t value;
    bool sent;
  };
  // Mostly pairs on either side of a limit: setting 1 takes 1 to 10, setting 9 takes 3 to 7.
  // Setting 23 is the odd one: 255, 511 and -1 all have 255 as their low byte and are refused,
  // while 256 and -2 pass. Indexes 0, -1 and 28 lie outside the checked settings, so their values
  // go out as they are.
  const Case cases[] = {
      {1, 0, false},    {1, 1, true},      {1, 10, true},    {1, 11, false},
      {2, 65535, true}, {2, 65536, false}, {3, -1, false},   {3, 300, true},
      {6, 1500, true},  {6, 1501, false},  {9, 2, false},    {9, 3, true},
      {9, 7, true},     {9, 8, false},     {13, -1, false},  {13, 2000000000, true},
      {19, 3, true},    {19, 4, false},    {20, -5, true},   {20, INT32_MIN, true},
      {22, 5, true},    {22, 6, false},    {23, 255, false}, {23, 511, false},
      {23, 256, true},  {23, -2, true},    {23, -1, false},  {27, 1, true},
      {27, 2, false},   {28, -99, true},   {0, 12345, true}, {-1, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.value);
    // The script stays empty for a value out of range, so a command sent in spite of the check
    // would fail the case.
    LinkScript s;
    if (c.sent) {
      s.Select(kMachine)
          .Command(266, static_cast<uint32_t>(c.index), static_cast<uint32_t>(c.value))
          .Reply(1, 0);
    }
    s.Install();
    EXPECT_EQ(_SetDeviceInfo(kMachine, c.index, c.value), c.sent ? 1 : 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.sent ? 0u : 4u);
  }
}

TEST_F(DeviceCommands, EnablingIgnoresTheReplysStatus) {
  DeviceContext& context = Make(3);
  struct Case {
    int32_t flag;
    uint32_t code;
    uint32_t status;
  };
  // Any nonzero flag enables: -7 sends 268 just as 1 does, and 0 sends 267. The two rows with
  // status 0 still expect result 1 and lastError 0.
  for (const Case& c : {Case{0, 267, 1}, Case{1, 268, 1}, Case{-7, 268, 0}, Case{0, 267, 0}}) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.status);
    LinkScript().Select(kMachine).Command(c.code, 0, 0).Reply(c.status, 0).Install();
    EXPECT_EQ(_EnableDevice(kMachine, c.flag), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
  }
  // Ignoring the status does not extend to the link: when the reply cannot be received, the call
  // gives 0 with lastError 3.
  LinkScript().Select(kMachine).Command(268, 0, 0).Reply(1, 0).Fails().Install();
  EXPECT_EQ(_EnableDevice(kMachine, 1), 0);
  EXPECT_EQ(context.lastError, 3u);
}

// The plain exchanges with no output: each sends its code with its parameters and waits its
// reply time-out; a refusal is result 0 with lastError 5.
TEST_F(DeviceCommands, PlainCommandsAndTheirReplyTimeOuts) {
  DeviceContext& context = Make(3);
  struct Case {
    const char* name;
    uint32_t code, p1, timeout;
    std::function<int32_t()> call;
  };
  // The four commands that erase data wait kClearing for the reply, the other two kTimeout. The
  // door value -2 is passed on unchecked as 0xFFFFFFFE.
  const Case cases[] = {
      {"power off", 272, 0, kTimeout, [] { return _PowerOffDevice(kMachine); }},
      {"clear keeper data", 276, 0, kClearing, [] { return _ClearKeeperData(kMachine); }},
      {"empty enrol data", 279, 0, kClearing, [] { return _EmptyEnrollData(kMachine); }},
      {"empty general log", 280, 0, kClearing, [] { return _EmptyGeneralLogData(kMachine); }},
      {"empty super log", 281, 0, kClearing, [] { return _EmptySuperLogData(kMachine); }},
      {"set door", 287, 0xFFFFFFFEu, kTimeout, [] { return _SetDoorStatus(kMachine, -2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply's value 9 must have no effect, since these exports report nothing but success or
    // failure.
    LinkScript().Select(kMachine).Command(c.code, c.p1, 0).Reply(1, 9, c.timeout).Install();
    EXPECT_EQ(c.call(), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    LinkScript().Select(kMachine).Command(c.code, c.p1, 0).Reply(0, 0, c.timeout).Install();
    EXPECT_EQ(c.call(), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
  }
}

TEST_F(DeviceCommands, BackupNumberIsTheReplysValueOrMinusOne) {
  DeviceContext& context = Make(3);
  struct Case {
    uint32_t status, value;
    int32_t result;
    uint32_t error;
  };
  // A result of -1 is ambiguous: the second case is an accepted reply whose value happens to be
  // 0xFFFFFFFF, the third a refusal. lastError tells them apart, 0 against 5.
  for (const Case& c : {Case{1, 17, 17, 0}, Case{1, 0xFFFFFFFFu, -1, 0}, Case{0, 17, -1, 5}}) {
    SCOPED_TRACE(c.status);
    LinkScript().Select(kMachine).Command(277, 0, 0).Reply(c.status, c.value).Install();
    EXPECT_EQ(_GetBackupNumber(kMachine), c.result);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.error);
  }
  LinkScript().Select(kMachine).Command(277, 0, 0).Fails().Install();
  EXPECT_EQ(_GetBackupNumber(kMachine), -1);
  EXPECT_EQ(context.lastError, 2u);
}

TEST_F(DeviceCommands, ADoorStatusOfZeroIsAFailure) {
  DeviceContext& context = Make(3);
  // Kept through all three exchanges without a reset: the two failures must leave 33 in place and
  // the last call must replace it.
  int32_t door = 33;
  // The reply is accepted but carries 0, which this export reports as a refusal, with lastError 5.
  LinkScript().Select(kMachine).Command(286, 0, 0).Reply(1, 0).Install();
  EXPECT_EQ(_GetDoorStatus(kMachine, &door), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(door, 33);
  // Now the value is good and the status is not. Unlike _GetDeviceStatus, this export does not
  // store the value of a refused reply.
  LinkScript().Select(kMachine).Command(286, 0, 0).Reply(0, 4).Install();
  EXPECT_EQ(_GetDoorStatus(kMachine, &door), 0);
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(door, 33);
  LinkScript().Select(kMachine).Command(286, 0, 0).Reply(1, 4).Install();
  EXPECT_EQ(_GetDoorStatus(kMachine, &door), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(door, 4);
}

TEST_F(DeviceCommands, ModelIsWhatTheLibraryKnows) {
  struct Case {
    uint32_t family, version, bigIdModel;
  };
  // Family 3 depends on the version: 1041 gives 0 and 1042 gives 1. Family 12 gives 1 for versions
  // 0 and 77 alike, and family 8 gives 0 even at 1042.
  const Case cases[] = {{3, 1042, 1}, {3, 1041, 0},  {12, 0, 1},   {12, 77, 1},
                        {2, 1042, 1}, {13, 1042, 1}, {8, 1042, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    context.brand = 1;
    // A left-over error, so that the 0 expected below shows that the call cleared it.
    context.lastError = 5;
    // The answer comes from the context alone; asking for the model must not touch the link.
    LinkScript().Install();
    uint32_t big = 9, brand = 9, family = 99, version = 99;
    EXPECT_EQ(_GetDeviceModel(kMachine, &big, &brand, &family, &version), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(big, c.bigIdModel);
    EXPECT_EQ(brand, 1u);
    EXPECT_EQ(family, c.family);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(context.lastError, 0u);
    // Empties the registry so that the next pass can register kMachine with another family and
    // version. The context reference of this pass must not be used after this.
    Registry()->Clear();
  }
}

TEST_F(DeviceCommands, PowerOnAllSelectsNothingAndAlwaysSucceeds) {
  DeviceContext& context = Make(3);
  context.lastError = 3;
  // The second pass makes the link call fail, and the export still returns 1 with lastError 0. The
  // script has no Select, so a selection before the call would not match it.
  for (const int32_t result : {1, 0}) {
    LinkScript s;
    s.PowerOnAll();
    if (result == 0) s.Fails();
    s.Install();
    EXPECT_EQ(_PowerOnAllDevice(kMachine), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
  }
  // A number without a context is the one case here that gives 0, and then the link is not called.
  LinkScript().Install();
  EXPECT_EQ(_PowerOnAllDevice(kUnregistered), 0);
  EXPECT_SCRIPT_DONE();
}

// A null output pointer fails before anything is selected or sent.
TEST_F(DeviceCommands, NullOutputsFailBeforeAnythingIsSent) {
  DeviceContext& context = Make(3);
  uint32_t u = 0;
  // The other arguments are valid, so the null pointer is the sole reason to fail. For the model,
  // the first and the last pointer are tried.
  const std::function<int32_t()> calls[] = {
      [] { return _GetDeviceStatus(kMachine, 1, nullptr); },
      [] { return _GetDeviceInfo(kMachine, 1, nullptr); },
      [] { return _GetDoorStatus(kMachine, nullptr); },
      [&] { return _GetDeviceModel(kMachine, nullptr, &u, &u, &u); },
      [&] { return _GetDeviceModel(kMachine, &u, &u, &u, nullptr); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    // Cleared on each pass, so that the 4 is known to come from this call and not from the one
    // before.
    context.lastError = 0;
    LinkScript().Install();
    EXPECT_EQ(calls[i](), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
  }
}

// Every device export on a number with no context: the failure result, no link call (and no
// context to store a code in).
void ExpectEveryExportFailsWithoutALinkCall(uint32_t machine) {
  int32_t v = 0;
  uint32_t u = 0;
  BSTR text = nullptr;
  VARIANT variant;
  VariantInit(&variant);
  uint8_t table[96] = {};
  std::vector<int32_t> values(2000, 0);
  const std::function<int32_t()> calls[] = {
      [&] { return _GetDeviceStatus(machine, 1, &v); },
      [&] { return _GetDeviceInfo(machine, 1, &v); },
      [&] { return _SetDeviceInfo(machine, 1, 1); },
      [&] { return _EnableDevice(machine, 1); },
      [&] { return _GetDeviceTime(machine, &v, &v, &v, &v, &v, &v, &v); },
      [&] { return _SetDeviceTime(machine); },
      [&] { return _SetDeviceTime1(machine, 2024, 1, 1, 0, 0, 0); },
      [&] { return _PowerOnAllDevice(machine); },
      [&] { return _PowerOffDevice(machine); },
      [&] { return _GetSerialNumber(machine, &text); },
      [&] { return _GetProductCode(machine, &text); },
      [&] { return _ClearKeeperData(machine); },
      [&] { return _EmptyEnrollData(machine); },
      [&] { return _EmptyGeneralLogData(machine); },
      [&] { return _EmptySuperLogData(machine); },
      [&] { return _GetDoorStatus(machine, &v); },
      [&] { return _SetDoorStatus(machine, 1); },
      [&] { return _GetBellTime(machine, &v, table); },
      [&] { return _SetBellTime(machine, 1, table); },
      [&] { return _GetDeviceLongInfo(machine, 1, values.data()); },
      [&] { return _SetDeviceLongInfo(machine, 1, values.data()); },
      [&] { return _GetDeviceUniqueID(machine, &variant); },
      [&] { return _GetDeviceUniqueID1(machine, &text); },
      [&] { return _GetDeviceModel(machine, &u, &u, &u, &u); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    LinkScript().Install();
    EXPECT_EQ(calls[i](), 0);
    EXPECT_SCRIPT_DONE();
  }
  // Kept out of the table because its failure result is -1, not 0.
  LinkScript().Install();
  EXPECT_EQ(_GetBackupNumber(machine), -1);
  EXPECT_SCRIPT_DONE();
  // The outputs shared by the calls still hold their starting values, so no export wrote a default
  // before it looked for the context.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(variant.vt, VT_EMPTY);
  EXPECT_EQ(u, 0u);
}

TEST_F(DeviceCommands, AnUnregisteredNumberMakesNoLinkCall) {
  // Registers kMachine, so the registry is not empty and the lookup has to fail on the number
  // itself.
  Make(3);
  ExpectEveryExportFailsWithoutALinkCall(kUnregistered);
}

// Between an unload and the next load there is no registry at all.
TEST_F(DeviceCommands, WithNoRegistryEveryExportFailsCleanly) {
  LibraryUnload();
  ASSERT_EQ(Registry(), nullptr);
  // kMachine is used on purpose: the failure must come from the missing registry, not from an
  // unknown number.
  ExpectEveryExportFailsWithoutALinkCall(kMachine);
  // Loads the library again, so that whatever runs after this test finds a registry.
  ASSERT_TRUE(LibraryLoad());
}

}  // namespace
