// A host that manages many terminals from many threads, each thread with its own machine number
// and its own simulated terminal over loopback TCP: every record must be the thread's own, and a
// disconnect on another thread must never hand out another terminal's records or free a context
// under a reader.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DeviceTime.h"
#include "standins/simulator/GeneratedLog.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LastError.h"

namespace {

// Family 3 below version 512: 9-byte records whose fetch hands out the record's time as the
// extra value, its enrolment number and the machine number; mode bytes 0 to 3 give these codes.
constexpr uint32_t kFamily = 3;
constexpr uint32_t kVersion = 100;
constexpr int32_t kModes[4] = {23, 1, 2, 3};

struct Fetched {
  int32_t extra, enroll, enrollMachine, mode, year, month, day, hour, minute, second;
};

bool Fetch(uint32_t machine, Fetched& f) {
  return _GetAllGLogData(machine, &f.extra, &f.enroll, &f.enrollMachine, &f.mode, &f.year, &f.month,
                         &f.day, &f.hour, &f.minute, &f.second) != 0;
}

// True when the fetched values are those of generated record `index` of `machine`'s terminal.
bool IsRecord(uint32_t machine, uint32_t index, const Fetched& f) {
  const GeneratedRecord r = GenerateRecord(index);
  int32_t yy, month, day, hour, minute, second;
  SplitDeviceTime(r.time, &yy, &month, &day, &hour, &minute, &second);
  return f.extra == static_cast<int32_t>(r.time) &&
         f.enroll == static_cast<int32_t>(r.enrollNumber) &&
         f.enrollMachine == static_cast<int32_t>(machine) && f.mode == kModes[r.mode] &&
         f.year == 2000 + yy && f.month == month && f.day == day && f.hour == hour &&
         f.minute == minute && f.second == second;
}

bool Connect(uint32_t machine, const TerminalSimulator& terminal) {
  Bstr address("127.0.0.1");
  return _ConnectTcpip(machine, &address, terminal.Port(), 0) == 1 && LastError(machine) == 0;
}

// What one thread saw, summed after the threads have ended (assertions stay on the test's own
// thread).
struct Tally {
  std::atomic<uint32_t> cycles{0};
  std::atomic<uint32_t> failures{0};
  std::atomic<uint32_t> wrongRecords{0};
  std::atomic<uint32_t> wrongCounts{0};
  std::string firstProblem;
  std::atomic<bool> noted{false};

  void Note(const std::string& what) {
    if (!noted.exchange(true)) firstProblem = what;
  }

  // Fetches until the list ends, counting the records that are not the machine's own; the
  // number fetched.
  uint32_t FetchAll(uint32_t machine) {
    Fetched f{};
    uint32_t n = 0;
    while (Fetch(machine, f)) {
      if (!IsRecord(machine, n, f)) ++wrongRecords;
      ++n;
    }
    return n;
  }
};

class ManyThreads : public OverLoopback {
 protected:
  void TearDown() override {
    _DisconnectAll();
    OverLoopback::TearDown();
  }
};

TEST_F(ManyThreads, EachThreadGetsItsOwnTerminalsRecordsOnly) {
  constexpr uint32_t kThreads = 16;
  constexpr uint32_t kCycles = 4;
  std::vector<TerminalSimulator*> terminals;
  // A different count on every terminal: a read that crossed wires gets another count.
  for (uint32_t i = 0; i < kThreads; ++i) {
    terminals.push_back(
        &StartTerminal({.family = kFamily, .version = kVersion, .records = 300 + 37 * i}));
  }
  Tally tally;
  std::vector<std::thread> threads;
  for (uint32_t i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const uint32_t machine = 100 + i;
      const uint32_t records = 300 + 37 * i;
      for (uint32_t cycle = 0; cycle < kCycles; ++cycle) {
        if (!Connect(machine, *terminals[i]) || _ReadAllGLogData(machine) != 1) {
          ++tally.failures;
          tally.Note("machine " + std::to_string(machine) + ": connect or read failed, error " +
                     std::to_string(LastError(machine)));
          _Disconnect(machine);
          continue;
        }
        const uint32_t n = tally.FetchAll(machine);
        if (n != records) {
          ++tally.wrongCounts;
          tally.Note("machine " + std::to_string(machine) + ": " + std::to_string(n) +
                     " records, not " + std::to_string(records));
        }
        if (LastError(machine) != 6) ++tally.failures;
        _Disconnect(machine);
        ++tally.cycles;
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(tally.cycles.load(), kThreads * kCycles) << tally.firstProblem;
  EXPECT_EQ(tally.failures.load(), 0u) << tally.firstProblem;
  EXPECT_EQ(tally.wrongRecords.load(), 0u);
  EXPECT_EQ(tally.wrongCounts.load(), 0u) << tally.firstProblem;
}

// One thread reads and fetches machine 1 in a loop while another disconnects and reconnects it,
// and a third reads machine 2 from another terminal: the reader of machine 1 gets 0 or its own
// records, never machine 2's, and nothing is freed under it.
TEST_F(ManyThreads, ADisconnectWhileAnotherThreadReadsNeverCrossesWires) {
  TerminalSimulator& first =
      StartTerminal({.family = kFamily, .version = kVersion, .records = 900});
  TerminalSimulator& second =
      StartTerminal({.family = kFamily, .version = kVersion, .records = 1300});
  ASSERT_TRUE(Connect(1, first));
  ASSERT_TRUE(Connect(2, second));
  std::atomic<bool> stop{false};
  Tally tally;
  auto reader = [&](uint32_t machine, uint32_t records) {
    while (!stop.load()) {
      if (_ReadAllGLogData(machine) != 1) {  // disconnected under it: 0 is fine
        std::this_thread::yield();
        continue;
      }
      const uint32_t n = tally.FetchAll(machine);
      // The fetches end early when the number goes away, never late.
      if (n > records) {
        ++tally.wrongCounts;
        tally.Note("machine " + std::to_string(machine) + ": " + std::to_string(n) + " records");
      }
      ++tally.cycles;
    }
  };
  std::thread one(reader, 1, 900);
  std::thread two(reader, 2, 1300);
  for (int i = 0; i < 25; ++i) {
    _Disconnect(1);
    std::this_thread::yield();
    // Only the connect's result: the reader may already be in a read of the new connection,
    // whose exchange has stored its own last error.
    Bstr address("127.0.0.1");
    if (_ConnectTcpip(1, &address, first.Port(), 0) != 1) {
      ++tally.failures;
      tally.Note("reconnect " + std::to_string(i) + " failed");
    }
  }
  // Let the readers finish a few whole reads on the last connection (bounded: a reader that
  // never completes a read again fails the test below instead of hanging it).
  const uint32_t seen = tally.cycles.load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (tally.cycles.load() < seen + 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_GE(tally.cycles.load(), seen + 4) << "the readers stopped completing reads";
  stop.store(true);
  one.join();
  two.join();
  EXPECT_EQ(tally.failures.load(), 0u) << tally.firstProblem;
  EXPECT_EQ(tally.wrongRecords.load(), 0u);
  EXPECT_EQ(tally.wrongCounts.load(), 0u) << tally.firstProblem;
}

// A read whose terminal dies half way through the records hands out nothing: neither the
// records of the read before it (whose bytes it has already overwritten) nor a part of its own.
// A later read on a new connection gives the new terminal's records only.
TEST_F(ManyThreads, AReadKilledMidTransferLeavesItsListEmpty) {
  TerminalSimulator& dying = StartTerminal({.family = kFamily,
                                            .version = kVersion,
                                            .records = 5000,
                                            .fault = SimulatorFault::kCloseMidBulk,
                                            .faultBytes = 20000,
                                            .faultEvery = 2});
  ASSERT_TRUE(Connect(1, dying));
  ASSERT_EQ(_ReadAllGLogData(1), 1);
  Fetched f{};
  for (uint32_t n = 0; n < 10; ++n) {
    ASSERT_TRUE(Fetch(1, f));
    EXPECT_TRUE(IsRecord(1, n, f));
  }
  EXPECT_EQ(_ReadAllGLogData(1), 0);  // the second transfer: the terminal goes mid-block
  EXPECT_EQ(LastError(1), 3u);
  EXPECT_FALSE(Fetch(1, f));
  EXPECT_EQ(LastError(1), 6u);
  _Disconnect(1);

  TerminalSimulator& fresh =
      StartTerminal({.family = kFamily, .version = kVersion, .records = 777});
  ASSERT_TRUE(Connect(1, fresh));
  ASSERT_EQ(_ReadAllGLogData(1), 1);
  uint32_t n = 0;
  while (Fetch(1, f)) {
    EXPECT_TRUE(IsRecord(1, n, f)) << n;
    ++n;
  }
  EXPECT_EQ(n, 777u);
}

}  // namespace
