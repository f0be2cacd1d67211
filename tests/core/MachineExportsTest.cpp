/*
 * Checks the exports that set or read per-machine state, together with the helpers for host names,
 * address text and buffer parameters. Several tests make a context through Make, call an export
 * and compare the stored fields. The registry and debug messages are cleared after each test, but
 * the .NET mode and the address table are not, so the tests that change those put them back.
 */
#include <gtest/gtest.h>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "core/DotNetMode.h"
#include "core/MachineAddress.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LinkScript.h"
#include "tests/support/ResourceFaults.h"

namespace {

class MachineExports : public testing::Test {
 protected:
  // The registry keeps the context alive after the local reference goes, so the returned one is
  // valid until the number is removed. The number must be free, since a second create gives null.
  // Version 0x42 lets a test see whether the version was reset.
  DeviceContext& Make(uint32_t machine, uint32_t family) {
    ContextRef context = Registry()->CreateDeviceContext(machine);
    context->family = family;
    context->version = 0x42;
    return *context;
  }
  void TearDown() override {
    Registry()->Clear();
    ClearDebugMessages();
  }
};

// Names match without regard to case but must be exact in length: a trailing space is refused with
// error 4. An accepted name resets the version to 0 if the family is 0, and tamsova also moves
// family 0 to 1; with family 8 or 3 both stay. A refused name leaves brand, family and version
// alone.
TEST_F(MachineExports, SetMachineTypeSelectsBrandAndFamilyOne) {
  struct Case {
    const char* text;
    uint32_t family;  // before
    int32_t result;
    uint32_t brand, familyAfter, versionAfter, lastError;
    const char* debug;
  };
  const Case cases[] = {
      {"tamsova", 0, 1, 1, 1, 0, 0, "ORVEX: type = 1, version = 0"},
      {"TAMSOVA", 8, 1, 1, 8, 0x42, 0, "ORVEX: type = 8, version = 42"},
      {"Pelmor", 0, 1, 0, 0, 0, 0, "ORVEX: type = 0, version = 0"},
      {"pElMoR", 3, 1, 0, 3, 0x42, 0, "ORVEX: type = 3, version = 42"},
      {"Pelmor ", 3, 0, 7, 3, 0x42, 4, "ORVEX: type = 3, version = 42"},
      {"Other", 0, 0, 7, 0, 0x42, 4, "ORVEX: type = 0, version = 42"},
      {"", 0, 0, 7, 0, 0x42, 4, "ORVEX: type = 0, version = 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DeviceContext& context = Make(30, c.family);
    context.brand = 7;
    context.lastError = 3;
    ClearDebugMessages();
    EXPECT_EQ(_SetMachineType(30, Wide(c.text).c_str()), c.result);
    EXPECT_EQ(context.brand, c.result == 1 ? c.brand : 7u);
    EXPECT_EQ(context.family, c.familyAfter);
    EXPECT_EQ(context.version, c.versionAfter);
    EXPECT_EQ(context.lastError, c.lastError);
    EXPECT_EQ(DebugMessages(), std::vector<std::string>{c.debug});
    Registry()->RemoveDeviceContext(30);
  }
}

TEST_F(MachineExports, SetMachineTypeWithANullTextNamesNoBrand) {
  DeviceContext& context = Make(30, 0);
  EXPECT_EQ(_SetMachineType(30, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
}

TEST_F(MachineExports, GetLastErrorReportsTheStoredCode) {
  DeviceContext& context = Make(31, 2);
  for (uint32_t code : {0u, 2u, 3u, 4u, 5u, 6u, 8u}) {
    context.lastError = code;
    uint32_t out = 99;
    EXPECT_EQ(_GetLastError(31, &out), 1);
    EXPECT_EQ(out, code);
  }
  EXPECT_EQ(_GetLastError(31, nullptr), 0);
}

TEST_F(MachineExports, DotNetModeMakesBufferParametersIndirect) {
  int32_t value = 5;
  int32_t* pointer = &value;
  int32_t* indirect = reinterpret_cast<int32_t*>(&pointer);
  ASSERT_EQ(dotNetMode.load(), 0u);
  EXPECT_EQ(BufferParameter(indirect), indirect);
  // In this mode the host passes the address of its buffer pointer, so one more level is followed;
  // null is returned as it is.
  _DotNET();
  EXPECT_EQ(BufferParameter(indirect), &value);
  EXPECT_EQ(BufferParameter<int32_t>(nullptr), nullptr);
  dotNetMode = 0;  // only for the tests: the library never clears it
}

TEST_F(MachineExports, HostNameIsPrefixAndEightDigits) {
  std::string name;
  // The prefix may have at most 10 characters and the number at most 8 digits, so the longest name
  // is 10 + 1 + 8 = 19 characters.
  ASSERT_TRUE(BuildHostName("DEV", 42, name));
  EXPECT_EQ(name, "DEV_00000042");
  ASSERT_TRUE(BuildHostName("ABCDEFGHIJ", 99999999, name));
  EXPECT_EQ(name, "ABCDEFGHIJ_99999999");
  EXPECT_FALSE(BuildHostName("ABCDEFGHIJK", 1, name));
  EXPECT_FALSE(BuildHostName("ABCDEFGHIJ", 100000000, name));
  EXPECT_FALSE(BuildHostName(std::string(300, 'x'), 1, name));
}

TEST_F(MachineExports, AddressTextHasThreeDigitGroups) {
  EXPECT_EQ(Narrow(FormatAddressText(0x0A010203).c_str()), "010.001.002.003");
  EXPECT_EQ(Narrow(FormatAddressText(0xFFFFFFFF).c_str()), "255.255.255.255");
}

TEST_F(MachineExports, GetMachineIpRefusesNullAndLongNames) {
  BSTR text = nullptr;
  EXPECT_EQ(_GetMachineIP(ORVEX_W("DEV"), 1, nullptr), 0);
  EXPECT_EQ(_GetMachineIP(nullptr, 1, &text), 0);
  EXPECT_EQ(_GetMachineIP(ORVEX_W("MUCHTOOLONGPREFIX"), 1, &text), 0);
  EXPECT_EQ(text, nullptr);
}

// The name found, the dotted text in a new BSTR; a BSTR that cannot be had gives 0 and leaves
// the host's pointer as it was.
TEST_F(MachineExports, GetMachineIpAnswersInANewBstr) {
  // The table key must be the name that the export builds from DEV and 42.
  SetMachineAddress("DEV_00000042", 0x0A010203);
  BSTR text = nullptr;
  int32_t result = 0;
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) { result = _GetMachineIP(ORVEX_W("DEV"), 42, &text); },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        if (call != 0) {
          EXPECT_EQ(text, nullptr);
          return;
        }
        EXPECT_EQ(Narrow(text), "010.001.002.003");
        // The caller owns the returned BSTR. The pointer goes back to null because the failing
        // rounds check that it was not written.
        SysFreeString(text);
        text = nullptr;
      });
  SetMachineAddress("DEV_00000042", 0);
}

TEST_F(MachineExports, SetTranseiveCallbackForwardsUnchanged) {
  LinkScript().SetTranseiveCallback(1234, 77).Install();
  auto callback = [](uint32_t, uint32_t, uint32_t) ORVEX_STDCALL {};
  EXPECT_EQ(_SetTranseiveCallback(callback, 1234), 77);
  EXPECT_SCRIPT_DONE();
  uint32_t value = 0;
  // The + turns the lambda into a plain function pointer, which can then be compared with the
  // stored one.
  EXPECT_EQ(ScriptedLinkTranseiveCallback(&value), reinterpret_cast<void*>(+callback));
  EXPECT_EQ(value, 1234u);
}

}  // namespace
