// The library's general-log download end to end: connect, probe, read and fetch over loopback
// TCP from the terminal simulator, compared with the records it generated.
#include <chrono>
#include <cstring>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "core/DeviceTime.h"
#include "standins/simulator/GeneratedLog.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"

namespace {

// Downloads general logs from simulated terminals and compares them with the generator's output. A
// test connects a terminal under a machine number and has the library read the log into that
// number's context. It then either fetches records one by one until the list runs out or compares
// the context's raw buffer with a freshly generated log. Expected values are generated again
// rather than stored, so the checks rest on the generator giving the same record for the same
// index.
class GeneralLogOverTcp : public HostOverLoopback {
 protected:
  void TearDown() override {
    // The callback is set without a machine number, so one left behind by the progress test would
    // still be in place for the tests after it.
    _SetTranseiveCallback(nullptr, 0);
    HostOverLoopback::TearDown();
  }
};

struct Fetched {
  int32_t extra, enroll, enrollMachine, mode, year, month, day, hour, minute, second;
};

// Hands out the machine's next record on each call and returns false when there is none, so a
// caller can loop on it. The position in the list is kept by the library, not here.
bool Fetch(uint32_t machine, Fetched* f) {
  return _GetGeneralLogData(machine, &f->extra, &f->enroll, &f->enrollMachine, &f->mode, &f->year,
                            &f->month, &f->day, &f->hour, &f->minute, &f->second) != 0;
}

// What the decoders hand out for a generated record (mode bytes 0 to 3 give the same values in
// both mode tables of the plain rule).
enum class Extra { kMachine, kTime, kMinusOne };
// Where an expected enroll field comes from: the number the terminal is connected under, a
// constant 1 or 0, or the enroll number of the generated record.
enum class Who { kMachine, kOne, kZero, kRecord };
// Indexed by the generated mode byte: 0 is handed out as 23, while 1 to 3 come out unchanged.
constexpr int32_t kPlainModes[4] = {23, 1, 2, 3};

// A family and version with the record size they select, and the source of each field whose
// meaning differs between record formats. ExpectRecord uses just the last three members; the size
// is checked against the profile by the test that walks the table.
struct DecodeCase {
  uint32_t family, version, size;
  Extra extra;
  Who enroll;
  Who enrollMachine;
};

// Generates record number index again and checks every fetched field against it. The index must
// therefore count from the oldest fetched record, starting at 0, with none skipped.
void ExpectRecord(const DecodeCase& c, uint32_t machine, uint32_t index, const Fetched& f) {
  const GeneratedRecord r = GenerateRecord(index);
  const auto who = [&](Who w) -> int32_t {
    switch (w) {
      case Who::kMachine:
        return static_cast<int32_t>(machine);
      case Who::kOne:
        return 1;
      case Who::kZero:
        return 0;
      case Who::kRecord:
        break;
    }
    return static_cast<int32_t>(r.enrollNumber);
  };
  // Formats that yield neither the machine number nor the raw time are expected to give -1.
  const int32_t extra = c.extra == Extra::kMachine ? static_cast<int32_t>(machine)
                        : c.extra == Extra::kTime  ? static_cast<int32_t>(r.time)
                                                   : -1;
  int32_t yy, month, day, hour, minute, second;
  SplitDeviceTime(r.time, &yy, &month, &day, &hour, &minute, &second);
  EXPECT_EQ(f.extra, extra);
  EXPECT_EQ(f.enroll, who(c.enroll));
  EXPECT_EQ(f.enrollMachine, who(c.enrollMachine));
  EXPECT_EQ(f.mode, kPlainModes[r.mode]);
  // The split year counts from 2000, so 24 is expected as 2024.
  EXPECT_EQ(f.year, 2000 + yy);
  EXPECT_EQ(f.month, month);
  EXPECT_EQ(f.day, day);
  EXPECT_EQ(f.hour, hour);
  EXPECT_EQ(f.minute, minute);
  EXPECT_EQ(f.second, second);
}

TEST_F(GeneralLogOverTcp, EveryRecordDecodesToWhatTheTerminalGenerated) {
  // One family of each record size whose records the library decodes.
  const DecodeCase cases[] = {
      {0, 0, 8, Extra::kMachine, Who::kRecord, Who::kMachine},
      {3, 100, 9, Extra::kTime, Who::kRecord, Who::kMachine},
      {3, 545, 12, Extra::kMinusOne, Who::kRecord, Who::kOne},
      {11, 0, 13, Extra::kMachine, Who::kRecord, Who::kOne},
      {2, 18, 13, Extra::kMinusOne, Who::kRecord, Who::kOne},
      {3, 1042, 16, Extra::kMinusOne, Who::kZero, Who::kZero},
  };
  uint32_t machine = 1;
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    // The count differs per machine, 301 for the first and 306 for the sixth, so a list mixed up
    // with another terminal's would end at the wrong record.
    const uint32_t records = 300 + machine;
    TerminalSimulator& terminal =
        StartTerminal({.family = c.family, .version = c.version, .records = records});
    Connect(machine, terminal);
    ASSERT_EQ(_GetInternalFwVer(machine), c.version);
    // Confirms that the family and version really select the record size this row is meant to
    // cover.
    ASSERT_EQ(GeneralLogProfile(c.family, c.version).recordSize, c.size);
    ASSERT_EQ(_ReadAllGLogData(machine), 1);
    EXPECT_EQ(LastError(machine), 0u);
    Fetched f{};
    for (uint32_t i = 0; i < records; ++i) {
      ASSERT_TRUE(Fetch(machine, &f)) << "record " << i;
      SCOPED_TRACE(i);
      ExpectRecord(c, machine, i, f);
      // Stops at the first wrong record, as a decoding error would otherwise be repeated for
      // hundreds of them. HasFailure looks at the whole test, so an earlier failed EXPECT also
      // ends it here.
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_FALSE(Fetch(machine, &f));
    // Running off the end of the list is told apart from a good fetch by last error 6.
    EXPECT_EQ(LastError(machine), 6u);
    ++machine;
  }
}

TEST_F(GeneralLogOverTcp, TwoPartTransfersLandWholeInTheRecordBuffer) {
  struct Case {
    uint32_t family, version;
  };
  // The families whose records come in two parts, and the 24-byte records.
  const Case cases[] = {{7, 3}, {7, 16}, {8, 0}, {8, 1}, {12, 0}};
  uint32_t machine = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    TerminalSimulator& terminal =
        StartTerminal({.family = c.family, .version = c.version, .records = 1000});
    Connect(machine, terminal);
    ASSERT_EQ(_ReadAllGLogData(machine), 1);
    EXPECT_EQ(LastError(machine), 0u);
    ContextRef context = Registry()->FindDeviceContext(machine);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->glog.count, 1000u);
    const std::vector<uint8_t> expected =
        GenerateLog(GeneralLogProfile(c.family, c.version).layout, 1000);
    // Compares raw bytes instead of fetched fields, so a second part stored at the wrong offset
    // shows up even where no decoder is involved.
    EXPECT_EQ(std::memcmp(context->dataBuffer.data(), expected.data(), expected.size()), 0);
    ++machine;
  }
  // Family 8's extended log comes with its own commands and layout.
  TerminalSimulator& terminal = StartTerminal({.family = 8, .version = 0, .records = 700});
  // The loop has used 10 to 14 and left machine at 15, so this terminal gets a number of its own.
  Connect(machine, terminal);
  ASSERT_EQ(_ReadAllGLogData_Ext(machine), 1);
  ContextRef context = Registry()->FindDeviceContext(machine);
  EXPECT_EQ(context->glog.count, 700u);
  const std::vector<uint8_t> expected = GenerateLog(RecordLayout::kF8Ext, 700);
  EXPECT_EQ(std::memcmp(context->dataBuffer.data(), expected.data(), expected.size()), 0);
}

TEST_F(GeneralLogOverTcp, ASecondNewRecordsReadFindsNothing) {
  TerminalSimulator& terminal =
      StartTerminal({.family = 3, .version = 100, .records = 120, .extendedModes = true});
  Connect(1, terminal);
  // A second argument of 1 asks for new records only and moves the terminal's read mark; 0 asks
  // for all of them and leaves the mark alone.
  ASSERT_EQ(_ReadGeneralLogData(1, 1), 1);
  EXPECT_EQ(LastError(1), 0u);
  ContextRef context = Registry()->FindDeviceContext(1);
  EXPECT_EQ(context->glog.count, 120u);
  EXPECT_EQ(context->glogExtendedFormat, 1u);
  EXPECT_EQ(terminal.Terminal().ReadMark(), 120u);

  // Finding nothing new is not a failed read: the call still returns 1, and the empty result shows
  // in last error 6 and a count of 0. The context taken before this read sees the new count, since
  // the library updates it in place.
  ASSERT_EQ(_ReadGeneralLogData(1, 1), 1);
  EXPECT_EQ(LastError(1), 6u);
  EXPECT_EQ(context->glog.count, 0u);
  Fetched f{};
  EXPECT_FALSE(Fetch(1, &f));

  // An all-records read still finds every record, and leaves the mark where it was.
  ASSERT_EQ(_ReadGeneralLogData(1, 0), 1);
  EXPECT_EQ(context->glog.count, 120u);
  EXPECT_EQ(terminal.Terminal().ReadMark(), 120u);
}

TEST_F(GeneralLogOverTcp, TenTerminalsReadInTurnEachHandOutTheirOwnList) {
  constexpr uint32_t kTerminals = 10;
  for (uint32_t i = 0; i < kTerminals; ++i) {
    TerminalSimulator& terminal =
        StartTerminal({.family = i % 2 == 0 ? 3u : 11u, .version = 0, .records = 50 + i});
    Connect(200 + i, terminal);
  }
  // All ten logs are read before the first fetch, so a record buffer or position shared between
  // numbers would be overwritten by the later reads.
  for (uint32_t i = 0; i < kTerminals; ++i) {
    ASSERT_EQ(_ReadAllGLogData(200 + i), 1);
  }
  for (uint32_t i = 0; i < kTerminals; ++i) {
    SCOPED_TRACE(i);
    const DecodeCase c = i % 2 == 0
                             ? DecodeCase{3, 0, 9, Extra::kTime, Who::kRecord, Who::kMachine}
                             : DecodeCase{11, 0, 13, Extra::kMachine, Who::kRecord, Who::kOne};
    Fetched f{};
    uint32_t n = 0;
    while (Fetch(200 + i, &f)) {
      ExpectRecord(c, 200 + i, n, f);
      ++n;
    }
    // Terminal i holds 50 + i records, from 50 to 59, so each list has a length of its own.
    EXPECT_EQ(n, 50 + i);
    EXPECT_EQ(LastError(200 + i), 6u);
  }
}

uint32_t lastDone = 0;
uint32_t lastTotal = 0;
uint32_t progressCalls = 0;
// Keeps just the latest values, which is enough to check that the final call reports completion.
void ORVEX_STDCALL OnProgress(uint32_t, uint32_t done, uint32_t total) {
  ++progressCalls;
  lastDone = done;
  lastTotal = total;
}

TEST_F(GeneralLogOverTcp, ProgressOfALongDownloadReachesItsEnd) {
  progressCalls = 0;
  TerminalSimulator& terminal = StartTerminal({.family = 3, .version = 1042, .records = 300000});
  Connect(1, terminal);
  ASSERT_EQ(_SetTranseiveCallback(OnProgress, 0), 1);
  ASSERT_EQ(_ReadAllGLogData(1), 1);
  EXPECT_GE(progressCalls, 4u);
  // Progress is counted in bytes: 300000 records of 16 bytes are 4800000.
  EXPECT_EQ(lastTotal, 300000u * 16);
  EXPECT_EQ(lastDone, lastTotal);
}

TEST_F(GeneralLogOverTcp, ATerminalGoneMidBlockFailsItsReadAndTheOthersKeepWorking) {
  // The 50000 nine-byte records come to 450000 bytes, so a fault at 100000 falls well inside the
  // bulk transfer.
  TerminalSimulator& dying = StartTerminal({.family = 3,
                                            .version = 100,
                                            .records = 50000,
                                            .fault = SimulatorFault::kCloseMidBulk,
                                            .faultBytes = 100000});
  TerminalSimulator& healthy = StartTerminal({.family = 11, .records = 40});
  Connect(1, dying);
  Connect(2, healthy);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(_ReadAllGLogData(1), 0);
  // A closed connection has to be noticed when it happens, not by waiting for a timeout to run
  // out.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5000));
  EXPECT_EQ(LastError(1), 3u);
  // The bytes that did arrive must not be offered as records.
  EXPECT_EQ(Registry()->FindDeviceContext(1)->glog.count, 0u);

  ASSERT_EQ(_ReadAllGLogData(2), 1);
  EXPECT_EQ(Registry()->FindDeviceContext(2)->glog.count, 40u);
  // The broken number fails at once, with a send error, until it is connected again.
  EXPECT_EQ(_ReadAllGLogData(1), 0);
  // The first failure came while receiving and gave 3; now the link is already gone, so the
  // command itself cannot be sent and the error is 2.
  EXPECT_EQ(LastError(1), 2u);
}

TEST_F(GeneralLogOverTcp, AMalformedOrOversizedAnswerFailsTheReadCleanly) {
  for (SimulatorFault fault : {SimulatorFault::kMalformedReply, SimulatorFault::kOversizedBulk}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // The oversized case works with 1u << 20, or 1048576 bytes, far more than 64 records need.
    TerminalSimulator& terminal =
        StartTerminal({.family = 0, .records = 64, .fault = fault, .faultBytes = 1u << 20});
    Connect(3, terminal);
    EXPECT_EQ(_ReadAllGLogData(3), 0);
    EXPECT_EQ(LastError(3), 3u);
    EXPECT_EQ(Registry()->FindDeviceContext(3)->glog.count, 0u);
    // Frees number 3 so that the next fault starts on a fresh connection.
    _Disconnect(3);
  }
}

}  // namespace
