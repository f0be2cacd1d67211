// The built library, loaded as a host loads it: its export table holds every name of the .def
// at its ordinal, it runs a connect through the link library, and unloading it without a
// disconnect makes no link call.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CallingConvention.h"
#include "platform/OleAutomation.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "tests/library/DynamicLibrary.h"

namespace {

struct Entry {
  std::string name;
  int ordinal;
};

// The export table as the build reads it from the .def: one "name ordinal" line an export.
std::vector<Entry> ExportTable() {
  std::ifstream table(ORVEX_EXPORT_TABLE);
  std::vector<Entry> entries;
  for (Entry e; table >> e.name >> e.ordinal;)
    entries.push_back(e);
  return entries;
}

void Push(uint32_t op, std::vector<uint32_t> args, int32_t result = 1, uint32_t status = 0,
          uint32_t value = 0) {
  ScriptedStep step{};
  step.op = op;
  step.argCount = static_cast<uint32_t>(args.size());
  for (size_t i = 0; i < args.size(); ++i)
    step.args[i] = args[i];
  step.result = result;
  step.status = status;
  step.value = value;
  ScriptedLinkPush(&step);
}

TEST(LoadedLibrary, ExportsEveryNameAtItsOrdinalAndUnloadsWithoutLinkCalls) {
  const std::vector<Entry> entries = ExportTable();
  ASSERT_GE(entries.size(), 12u);
  void* library = OpenLibrary(ORVEX_LIBRARY_FILE);
  ASSERT_NE(library, nullptr);
  for (const Entry& e : entries)
    EXPECT_NE(FindExport(library, e.name.c_str(), e.ordinal), nullptr) << e.name;

  using Connect = int32_t(ORVEX_STDCALL*)(uint32_t, BSTR*, uint32_t, uint32_t);
  using FwVer = uint32_t(ORVEX_STDCALL*)(uint32_t);
  auto connect = reinterpret_cast<Connect>(FindExport(library, "_ConnectTcpip", 50));
  auto version = reinterpret_cast<FwVer>(FindExport(library, "_GetInternalFwVer", 86));
  ASSERT_NE(connect, nullptr);
  ASSERT_NE(version, nullptr);

  ScriptedLinkReset();
  Push(kOpSelectMachine, {3});
  Push(kOpClose, {});
  Push(kOpOpenTcp, {0x0A000002, 4370, 0, 1, 0});
  Push(kOpSendCommand, {82, 1, 0, 5000});
  Push(kOpReceiveReply, {5000}, 1, 1, 0x00112960);
  // A BSTR laid out by hand (byte length, units, terminator): this program links no OLE calls.
  struct {
    uint32_t bytes;
    WCHAR units[9];
  } text = {16, {'1', '0', '.', '0', '.', '0', '.', '2', 0}};
  BSTR address = text.units;
  EXPECT_EQ(connect(3, &address, 4370, 0), 1);
  EXPECT_EQ(version(3), 0x11u);
  char mismatch[256];
  EXPECT_EQ(ScriptedLinkMismatches(mismatch, sizeof mismatch), 0u) << mismatch;
  const uint32_t callsBefore = ScriptedLinkCallCount();
  CloseLibrary(library);
  EXPECT_EQ(ScriptedLinkCallCount(), callsBefore);
}

}  // namespace
