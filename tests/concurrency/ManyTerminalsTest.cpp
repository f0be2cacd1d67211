// One host holding a thousand terminals at once, each with its log read: a 32-bit host has the
// address space for it only when every context holds no more than the records it read, and it
// gets that address space back once it disconnects them (natively: its memory).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/TerminalProfile.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"
#include "tests/support/ProcessResources.h"

namespace {

constexpr uint32_t kMachines = 1000;
constexpr uint32_t kTerminals = 50;  // each serves 20 of the machine numbers
constexpr uint32_t kRecords = 10000;
constexpr uint64_t kMiB = 1024 * 1024;

TEST(ManyTerminals, AThousandConnectedAndReadAtOnceThenGivenBack) {
  ScriptedLinkDetach();
  // Natively a socket is a file on each end: the host's and the simulator's.
  ASSERT_TRUE(AllowOpenHandles(2 * kMachines + 512));
  const uint64_t before = MemoryInUse();
  {
    std::vector<std::unique_ptr<TerminalSimulator>> terminals;
    for (uint32_t i = 0; i < kTerminals; ++i) {
      terminals.push_back(std::make_unique<TerminalSimulator>(
          TerminalConfig{.family = 3, .version = 100, .records = kRecords}));
      ASSERT_TRUE(terminals.back()->Start());
    }
    const std::vector<uint8_t> expected = GenerateLog(GeneralLogProfile(3, 100).layout, kRecords);
    Bstr address("127.0.0.1");
    uint32_t read = 0;
    for (uint32_t machine = 1; machine <= kMachines; ++machine) {
      const TerminalSimulator& terminal = *terminals[machine % kTerminals];
      if (_ConnectTcpip(machine, &address, terminal.Port(), 0) != 1) break;
      if (_ReadAllGLogData(machine) != 1) break;
      const ContextRef context = FindRegisteredContext(machine);
      if (!context || context->glog.count != kRecords ||
          context->dataBuffer.size() != expected.size() ||
          std::memcmp(context->dataBuffer.data(), expected.data(), expected.size()) != 0) {
        break;
      }
      ++read;
    }
    EXPECT_EQ(read, kMachines);
    const uint64_t held = MemoryInUse();
    const uint64_t perTerminal = (held - before) / kMachines;
    RecordProperty("memory_per_terminal_bytes", static_cast<int>(perTerminal));
    std::printf("%u terminals with %u records each: %llu bytes each (records %zu)\n", kMachines,
                kRecords, static_cast<unsigned long long>(perTerminal), expected.size());
    _DisconnectAll();
    for (uint32_t machine = 1; machine <= kMachines; ++machine)
      EXPECT_EQ(FindRegisteredContext(machine), nullptr);
  }
  // The simulators are gone too; what stays is the heap's own slack.
  const uint64_t after = MemoryInUse();
  EXPECT_LT(after, before + 64 * kMiB)
      << "before " << before / kMiB << " MiB, after " << after / kMiB << " MiB";
}

}  // namespace
