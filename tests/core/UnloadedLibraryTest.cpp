// Between an unload and the next load, or after a load that failed, there is no registry: every
// export that needs one fails cleanly, with no link call, and the next load works.
#include <gtest/gtest.h>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "library/Application.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LinkScript.h"

namespace {

TEST(UnloadedLibrary, EveryExportThatNeedsTheRegistryFailsCleanly) {
  LinkScript().Install();
  LibraryUnload();
  ASSERT_EQ(Registry(), nullptr);
  Bstr address("127.0.0.1");
  Bstr id("1");
  uint32_t code = 77;
  uint32_t out = 77;
  EXPECT_EQ(_ConnectTcpip(1, &address, 5005, 0), 0);
  EXPECT_EQ(_ConnectSerial(1, 3, 9600), 0);
  EXPECT_EQ(_ConnectP2p(&id, &address, 1, 2, &out), 0u);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(_GetLastError(1, &code), 0);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(_SetMachineType(1, ORVEX_W("Pelmor")), 0);
  EXPECT_EQ(_GetInternalFwVer(1), 0u);
  EXPECT_EQ(_ReadAllGLogData(1), 0);
  int32_t v[10];
  EXPECT_EQ(_GetGeneralLogData(1, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9),
            0);
  _Disconnect(1);
  _DisconnectAll();
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);

  ASSERT_TRUE(LibraryLoad());
  LinkScript s;
  s.Select(1).Close().OpenTcp(0x7F000001, 5005, 0).Probe(0x2960);
  s.Install();
  EXPECT_EQ(_ConnectTcpip(1, &address, 5005, 0), 1);
  EXPECT_SCRIPT_DONE();
  Registry()->Clear();
}

}  // namespace
