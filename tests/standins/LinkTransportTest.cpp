// The link operations over loopback TCP against the terminal simulator.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/LittleEndian.h"
#include "standins/simulator/GeneratedLog.h"
#include "tests/standins/LoopbackTerminal.h"

namespace {

// Milliseconds, as the comparisons with std::chrono::milliseconds below show. Tests that measure a
// time-out pass a shorter value of their own.
constexpr uint32_t kWait = 5000;

// What one read brought back. ReadLog returns early on a failure and leaves the fields gathered so
// far in place, so a broken transfer can still be examined: ok is false while n already holds the
// announced count.
struct Download {
  bool ok = false;
  // Value of the first reply: the number of records the terminal holds, whether or not they are
  // new.
  uint32_t total = 0;
  // Record count announced by the reply to the transfer command. It stays 0 when there was nothing
  // to ask for.
  uint32_t n = 0;
  // Value of the closing reply, which differs by kind of read: 0 after an all-records read, 1000
  // after a new-records read of 500 records.
  uint32_t last = 0;
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Le(uint32_t value) {
  std::vector<uint8_t> bytes(4);
  WriteU32(bytes.data(), value);
  return bytes;
}

// The host's side of a general-log read, made of link operations on the selected number.
Download ReadLog(const LogProfile& profile, bool newOnly, uint32_t readCommand = 263) {
  // The steps are strictly ordered, since both ends take turns on one stream: query, transfer
  // command with its start block, count reply, split block if the profile has one, records, echo
  // if the profile wants it, closing reply. Leaving one out would make the next receive meet the
  // wrong frame.
  Download d;
  uint32_t status = 0;
  uint32_t count = 0;
  uint32_t start = 1;
  if (newOnly) {
    uint8_t mark[4];
    // Command 262 answers with the total in its reply and then the read mark in a four-byte data
    // block, so both must be taken before anything else is sent.
    if (!LinkSendCommand(262, 0, 0, kWait) || !LinkReceiveReply(&status, &d.total, kWait) ||
        !LinkReceiveData(mark, 4, kWait)) {
      return d;
    }
    // The mark counts the records already handed out. With a total of 500 and a mark of 500 the
    // count is 0 and the start 501; with a mark of 0 it is 500 records from record 1.
    count = d.total - ReadU32(mark);
    start = ReadU32(mark) + 1;
  } else {
    // With first argument 0 the read command just reports the total; the same command with 1 below
    // starts the transfer.
    if (!LinkSendCommand(readCommand, 0, 0, kWait) || !LinkReceiveReply(&status, &d.total, kWait))
      return d;
    count = d.total;
  }
  // An empty read is a success that ends here, before a transfer command is sent, so n, last and
  // bytes keep their initial values.
  if (count == 0) {
    d.ok = true;
    return d;
  }
  const std::vector<uint8_t> startBlock = Le(start);
  // The command carries the count and the data block behind it the first record, numbered from 1.
  // The terminal replies after it has both.
  if (!LinkSendCommand(readCommand, 1, count, kWait) || !LinkSendData(startBlock.data(), 4) ||
      !LinkReceiveReply(&status, &d.n, kWait)) {
    return d;
  }
  // Sized by the count the terminal announced, not the one requested, because it may hand out
  // fewer: a request for 100 from record 31 of 40 yields 10.
  d.bytes.resize(static_cast<size_t>(d.n) * profile.recordSize);
  if (profile.twoPart) {
    uint8_t split[8];
    if (!LinkReceiveData(split, 8, kWait)) return d;
    const uint32_t p = ReadU32(split);
    const uint32_t q = ReadU32(split + 4);
    // Added in 64 bits so that a sum that wraps round cannot pass for n. The check also keeps both
    // parts inside the buffer sized from n: 200,000 and 100,000 fill one of 300,000 exactly.
    if (static_cast<uint64_t>(p) + q != d.n) return d;
    // A part without records is skipped on both sides of the split, so no bulk receive is started
    // for it.
    if (p != 0 && !LinkReceiveBulk(d.bytes.data(), p * profile.recordSize, kWait)) return d;
    if (q != 0 &&
        !LinkReceiveBulk(d.bytes.data() + p * profile.recordSize, q * profile.recordSize, kWait)) {
      return d;
    }
  } else if (!LinkReceiveBulk(d.bytes.data(), static_cast<uint32_t>(d.bytes.size()), kWait)) {
    return d;
  }
  const std::vector<uint8_t> echo = Le(d.n);
  // Profiles with an echo expect the received count back before the closing reply is awaited.
  if (profile.echo && !LinkSendData(echo.data(), 4)) return d;
  // The closing reply belongs to the read: records that arrived without it still count as a failed
  // download.
  d.ok = LinkReceiveReply(&status, &d.last, kWait) != 0;
  return d;
}

// Copies the half-open byte range from `from` up to but not including `to`; both must lie within
// the vector.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to);
}

using LinkTransport = OverLoopback;

TEST_F(LinkTransport, ProbeAnswersTheFamilysIdentificationWord) {
  struct Case {
    uint32_t family, version, word;
  };
  // Families place the version differently. Family 3 with 0x11 gives 0x00112960, the version in
  // the upper half; family 7 with 10 gives 0x0A012910, the version in the top byte alone. Family 0
  // answers a plain 0.
  const Case cases[] = {{3, 0x11, 0x00112960}, {8, 0x0412, 0x04123600}, {7, 10, 0x0A012910},
                        {12, 5, 0x0501FACE},   {5, 0, 0x2910},          {0, 0, 0}};
  uint32_t machine = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    TerminalSimulator& terminal = StartTerminal({.family = c.family, .version = c.version});
    ASSERT_TRUE(Open(machine, terminal));
    uint32_t status = 0;
    // Preset to a value no case expects, so that the 0 of family 0 proves the reply was written.
    uint32_t word = 0xFFFFFFFF;
    EXPECT_EQ(LinkSendCommand(82, 1, 0, kWait), 1);
    EXPECT_EQ(LinkReceiveReply(&status, &word, kWait), 1);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(word, c.word);
    // A fresh number for each case leaves the earlier links open until TearDown closes them.
    ++machine;
  }
}

TEST_F(LinkTransport, AllRecordsArriveInTheFamilysLayoutForEveryRecordSize) {
  struct Case {
    uint32_t family, version, size;
  };
  // One family of each record size, one-part and two-part transfers, with and without echo.
  const Case cases[] = {{0, 0, 8},   {1, 0, 8},  {3, 100, 9}, {8, 0, 12},
                        {11, 0, 13}, {8, 1, 16}, {12, 0, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    // The count varies with the family, from 1000 to 1012, so a log from another family's terminal
    // would show up in the totals as well.
    const uint32_t records = 1000 + c.family;
    TerminalSimulator& terminal =
        StartTerminal({.family = c.family, .version = c.version, .records = records});
    // Family 8 occurs twice, in a 12-byte and a 16-byte version, so number 28 is opened again
    // while its first link is still there.
    ASSERT_TRUE(Open(20 + c.family, terminal));
    const LogProfile profile = GeneralLogProfile(c.family, c.version);
    // Fatal on a mismatch, because ReadLog computes its buffer and block lengths from this size.
    ASSERT_EQ(profile.recordSize, c.size);
    const Download d = ReadLog(profile, false);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.total, records);
    EXPECT_EQ(d.n, records);
    EXPECT_EQ(d.last, 0u);
    EXPECT_EQ(d.bytes, GenerateLog(profile.layout, records));
    EXPECT_EQ(terminal.Terminal().ReadMark(), 0u) << "an all-records read moved the mark";
  }
}

// The first read starts with the mark at 0 and takes all 500 records, and completing it moves the
// mark to 500. The second then computes 500 - 500 = 0 and ends without a transfer.
TEST_F(LinkTransport, NewRecordsReadAdvancesTheMarkSoASecondFindsNothing) {
  TerminalSimulator& terminal =
      StartTerminal({.family = 8, .version = 0, .records = 500, .extendedModes = true});
  ASSERT_TRUE(Open(3, terminal));
  const LogProfile profile = GeneralLogProfile(8, 0);
  const Download first = ReadLog(profile, true);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.n, 500u);
  EXPECT_EQ(first.last, 1000u);
  EXPECT_EQ(first.bytes, GenerateLog(profile.layout, 500));
  EXPECT_EQ(terminal.Terminal().ReadMark(), 500u);

  const Download second = ReadLog(profile, true);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.total, 500u);
  EXPECT_EQ(second.n, 0u) << "the second new-records read found records";

  // The extended log of the same terminal comes with command 297 in its own layout.
  const Download extended = ReadLog(ExtendedLogProfile(), false, 297);
  ASSERT_TRUE(extended.ok);
  EXPECT_EQ(extended.bytes, GenerateLog(RecordLayout::kF8Ext, 500));
}

TEST_F(LinkTransport, NewRecordsReadStartsAfterTheMarkOnAnotherConnection) {
  TerminalSimulator& terminal = StartTerminal({.family = 3, .version = 100, .records = 40});
  ASSERT_TRUE(Open(1, terminal));
  const LogProfile profile = GeneralLogProfile(3, 100);
  ASSERT_TRUE(ReadLog(profile, true).ok);

  // The read mark belongs to the terminal: a second connection sees it too.
  ASSERT_TRUE(Open(2, terminal));
  uint32_t status = 0;
  uint32_t total = 0;
  uint8_t mark[4] = {};
  ASSERT_TRUE(LinkSendCommand(262, 0, 0, kWait) && LinkReceiveReply(&status, &total, kWait) &&
              LinkReceiveData(mark, 4, kWait));
  EXPECT_EQ(ReadU32(mark), 40u);
  EXPECT_EQ(terminal.Accepted(), 2u);

  // A read from record 31 of 40 hands out the last ten.
  const std::vector<uint8_t> start = Le(31);
  uint32_t n = 0;
  // Asks for 100 records although 40 - 31 + 1 = 10 are left; the terminal cuts the count down
  // instead of refusing.
  ASSERT_TRUE(LinkSendCommand(263, 1, 100, kWait) && LinkSendData(start.data(), 4) &&
              LinkReceiveReply(&status, &n, kWait));
  ASSERT_EQ(n, 10u);
  std::vector<uint8_t> bytes(10 * 9);
  ASSERT_EQ(LinkReceiveBulk(bytes.data(), 90, kWait), 1);
  const std::vector<uint8_t> all = GenerateLog(profile.layout, 40);
  // Record 31 begins at byte 30 * 9 = 270, since records count from 1 and offsets from 0.
  EXPECT_EQ(bytes, Slice(all, 30 * 9, 40 * 9));
}

// What the progress callback saw, as pairs of bytes done and bytes in the block. The test resets
// it, since it outlives a single read.
struct ProgressLog {
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  uint32_t userValue = 0;
};
// At namespace scope because the callback is a plain function and gets a 32-bit user value, too
// small to carry a pointer on a 64-bit build.
ProgressLog progressLog;

void ORVEX_STDCALL RecordProgress(uint32_t userValue, uint32_t done, uint32_t total) {
  progressLog.userValue = userValue;
  progressLog.calls.emplace_back(done, total);
}

TEST_F(LinkTransport, TranseiveCallbackFollowsEachBulkBlockToItsEnd) {
  progressLog = {};
  TerminalSimulator& terminal = StartTerminal({.family = 8, .version = 1, .records = 300000});
  ASSERT_TRUE(Open(4, terminal));
  EXPECT_EQ(LinkSetTranseiveCallback(RecordProgress, 77), 1);
  const Download d = ReadLog(GeneralLogProfile(8, 1), false);
  ASSERT_TRUE(d.ok);
  // Two parts of 200,000 and 100,000 records of 16 bytes, in chunks of 1 MiB; no call for the
  // small data blocks.
  const uint32_t first = 200000 * 16;
  const uint32_t second = 100000 * 16;
  // 3,200,000 bytes need four chunks of 1,048,576 and 1,600,000 need two. The counts would change
  // with the chunk size, the record size or the split.
  ASSERT_EQ(progressLog.calls.size(), 4u + 2u);
  EXPECT_EQ(progressLog.userValue, 77u);
  uint32_t previous = 0;
  uint32_t blockTotal = first;
  bool inSecond = false;
  for (const auto& [done, total] : progressLog.calls) {
    // The two blocks are told apart by their totals alone, which works because the parts differ in
    // size. Progress restarts with the second block, so previous goes back to 0.
    if (!inSecond && total == second) {
      inSecond = true;
      blockTotal = second;
      previous = 0;
    }
    EXPECT_EQ(total, blockTotal);
    EXPECT_GT(done, previous);
    EXPECT_LE(done, total);
    previous = done;
  }
  EXPECT_TRUE(inSecond);
  // The last call must report the block complete, done equal to total.
  EXPECT_EQ(progressLog.calls.back(), std::make_pair(second, second));

  // Without a callback nothing is called.
  LinkSetTranseiveCallback(nullptr, 0);
  progressLog.calls.clear();
  ASSERT_TRUE(ReadLog(GeneralLogProfile(8, 1), false).ok);
  EXPECT_TRUE(progressLog.calls.empty());
}

// Record counts run from 100 to 190 in steps of ten, so an answer from the wrong terminal is
// caught by its count even where two families share a layout.
TEST_F(LinkTransport, TenTerminalsAtOnceEachReadInTurnHandOutTheirOwnLogs) {
  constexpr uint32_t kTerminals = 10;
  const uint32_t families[kTerminals] = {0, 2, 3, 4, 8, 9, 10, 11, 12, 13};
  for (uint32_t i = 0; i < kTerminals; ++i) {
    TerminalSimulator& terminal =
        StartTerminal({.family = families[i], .version = 0, .records = 100 + 10 * i});
    ASSERT_TRUE(Open(100 + i, terminal));
  }
  // The second round shows that the first read left each link in step and ready for another
  // exchange.
  for (uint32_t round = 0; round < 2; ++round) {
    for (uint32_t i = 0; i < kTerminals; ++i) {
      SCOPED_TRACE(testing::Message() << "terminal " << i << " round " << round);
      // The link operations take no machine number; they act on the selected one. After the loop
      // above that is the last terminal opened, so each read must select its own.
      LinkSelectMachine(100 + i);
      const LogProfile profile = GeneralLogProfile(families[i], 0);
      const Download d = ReadLog(profile, false);
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.n, 100 + 10 * i);
      EXPECT_EQ(d.bytes, GenerateLog(profile.layout, 100 + 10 * i));
    }
  }
}

TEST_F(LinkTransport, ATerminalGoneInTheMiddleOfABulkBlockFailsOnlyItsOwnLink) {
  TerminalSimulator& healthy = StartTerminal({.family = 3, .version = 100, .records = 50});
  // 20,000 records of 9 bytes make 180,000 bytes, so a close after 70,000 falls well inside the
  // bulk block.
  TerminalSimulator& dying = StartTerminal({.family = 3,
                                            .version = 100,
                                            .records = 20000,
                                            .fault = SimulatorFault::kCloseMidBulk,
                                            .faultBytes = 70000});
  ASSERT_TRUE(Open(1, healthy));
  ASSERT_TRUE(Open(2, dying));

  LinkSelectMachine(2);
  const auto before = std::chrono::steady_clock::now();
  const Download d = ReadLog(GeneralLogProfile(3, 100), false);
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.n, 20000u) << "the failure came before the records";
  // A closed connection has to be noticed as such; waiting for the full time-out would also give
  // ok == false.
  EXPECT_LT(took, std::chrono::milliseconds(kWait)) << "the failure waited past its time-out";
  // The broken link stays broken; the other number's link is untouched.
  uint32_t status = 0;
  uint32_t value = 0;
  EXPECT_EQ(LinkSendCommand(82, 1, 0, kWait), 0);
  EXPECT_EQ(LinkReceiveReply(&status, &value, 100), 0);

  LinkSelectMachine(1);
  const Download other = ReadLog(GeneralLogProfile(3, 100), false);
  ASSERT_TRUE(other.ok);
  EXPECT_EQ(other.bytes, GenerateLog(RecordLayout::kB, 50));

  // Closing and opening the number again gives a working link.
  ASSERT_TRUE(Open(2, dying));
  // The same terminal now serves a whole read: with no faultEvery given, the fault is expected to
  // spoil the first read and not this one.
  EXPECT_TRUE(ReadLog(GeneralLogProfile(3, 100), false).ok);
}

TEST_F(LinkTransport, ABlockThatStopsHalfWayEndsAtItsTimeOut) {
  TerminalSimulator& terminal = StartTerminal({.family = 3,
                                               .version = 100,
                                               .records = 1000,
                                               .fault = SimulatorFault::kStallMidBulk,
                                               .faultBytes = 4000});
  ASSERT_TRUE(Open(1, terminal));
  const std::vector<uint8_t> start = Le(1);
  uint32_t status = 0;
  uint32_t n = 0;
  ASSERT_TRUE(LinkSendCommand(263, 1, 1000, kWait) && LinkSendData(start.data(), 4) &&
              LinkReceiveReply(&status, &n, kWait));
  std::vector<uint8_t> records(9000);
  const auto before = std::chrono::steady_clock::now();
  // The block is 1000 * 9 = 9000 bytes and the terminal stops after 4000 without closing, so the
  // time-out of 400 ms is what ends the call.
  EXPECT_EQ(LinkReceiveBulk(records.data(), 9000, 400), 0);
  const auto took = std::chrono::steady_clock::now() - before;
  // A little under 400 ms, to allow for timer granularity, yet enough to prove that the call
  // waited.
  EXPECT_GE(took, std::chrono::milliseconds(350));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
  // A failed bulk receive may leave the part that came in the caller's buffer; here the first 4000
  // bytes are there and correct.
  EXPECT_EQ(Slice(records, 0, 4000), Slice(GenerateLog(RecordLayout::kB, 1000), 0, 4000));
}

TEST_F(LinkTransport, MalformedOrOversizedFramesFailWithoutWritingPastTheBuffer) {
  for (SimulatorFault fault : {SimulatorFault::kMalformedReply, SimulatorFault::kOversizedBulk}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TerminalSimulator& terminal = StartTerminal(
        {.family = 3, .version = 100, .records = 10, .fault = fault, .faultBytes = 4096});
    ASSERT_TRUE(Open(5, terminal));
    const std::vector<uint8_t> start = Le(1);
    // Recognisable values, so that an output written by the failing receive would be seen.
    uint32_t status = 0xAAAA;
    uint32_t n = 0xBBBB;
    ASSERT_EQ(LinkSendCommand(263, 1, 10, kWait), 1);
    ASSERT_EQ(LinkSendData(start.data(), 4), 1);
    if (fault == SimulatorFault::kMalformedReply) {
      EXPECT_EQ(LinkReceiveReply(&status, &n, kWait), 0);
      EXPECT_EQ(status, 0xAAAAu) << "a failed receive wrote its outputs";
      EXPECT_EQ(n, 0xBBBBu);
    } else {
      ASSERT_EQ(LinkReceiveReply(&status, &n, kWait), 1);
      ASSERT_EQ(n, 10u);
      // Ten records take 90 bytes; the 64 bytes behind them are a guard area whose fill pattern
      // must survive the oversized block.
      std::vector<uint8_t> buffer(90 + 64, 0x5C);
      EXPECT_EQ(LinkReceiveBulk(buffer.data(), 90, kWait), 0);
      EXPECT_TRUE(std::all_of(buffer.begin() + 90, buffer.end(), [](uint8_t b) {
        return b == 0x5C;
      })) << "bytes were written past the caller's buffer";
    }
    EXPECT_EQ(LinkSendCommand(82, 1, 0, kWait), 0) << "the link is out of step and must stay shut";
  }
}

TEST_F(LinkTransport, AFaultSetToFireEveryKthReadSpoilsThoseReadsOnly) {
  TerminalSimulator& terminal = StartTerminal({.family = 3,
                                               .version = 100,
                                               .records = 30,
                                               .fault = SimulatorFault::kCloseMidBulk,
                                               .faultBytes = 50,
                                               .faultEvery = 2});
  const LogProfile profile = GeneralLogProfile(3, 100);
  // With faultEvery at 2, reads 2 and 4 break and reads 1, 3 and 5 succeed. The terminal's count
  // of reads has to carry over from one connection to the next for this to hold.
  for (uint32_t read = 1; read <= 5; ++read) {
    SCOPED_TRACE(read);
    // Opened anew each time because a spoiled read leaves its link unusable, which is also why
    // five connections are counted at the end.
    ASSERT_TRUE(Open(11, terminal));
    const Download d = ReadLog(profile, false);
    EXPECT_EQ(d.ok, read % 2 == 1);
    if (d.ok) {
      EXPECT_EQ(d.bytes, GenerateLog(profile.layout, 30));
    }
  }
  EXPECT_EQ(terminal.Accepted(), 5u);
}

TEST_F(LinkTransport, OpensThatCannotConnectLeaveTheNumberWithoutALink) {
  LinkSelectMachine(9);
  EXPECT_EQ(LinkOpenTcp(kLoopbackAddress, UnusedLoopbackPort(), 0, 1, 0), 0);
  EXPECT_EQ(LinkOpenTcp(kLoopbackAddress, 0, 0, 1, 0), 0);
  // Above 65535: a port cut down to 16 bits would become 4464 and might reach some listener.
  EXPECT_EQ(LinkOpenTcp(kLoopbackAddress, 70000, 0, 1, 0), 0);
  TerminalSimulator& terminal = StartTerminal({.family = 3});
  EXPECT_EQ(LinkOpenTcp(0, terminal.Port(), 0, 1, 0), 0) << "0.0.0.0 is no terminal";
  EXPECT_EQ(LinkOpenPortZero(-1, 1, 0, 1, 0, 0), 0);
  EXPECT_EQ(LinkOpenSerial(0, 9600), 0);
  EXPECT_EQ(LinkOpenSerial(250, 9600), 0);  // no such port on a test machine
  uint32_t status = 0;
  uint8_t block[4];
  // With no link behind the selected number each of these operations returns 0, while closing
  // still reports 1.
  EXPECT_EQ(LinkSendCommand(82, 1, 0, kWait), 0);
  EXPECT_EQ(LinkReceiveReply(&status, &status, 10), 0);
  EXPECT_EQ(LinkSendData(block, 4), 0);
  EXPECT_EQ(LinkReceiveBulk(block, 4, 10), 0);
  EXPECT_EQ(LinkClose(), 1);
}

TEST_F(LinkTransport, ASendToATerminalThatHasGoneReturnsZero) {
  TerminalSimulator& terminal = StartTerminal({.family = 3});
  ASSERT_TRUE(Open(6, terminal));
  terminal.Stop();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Starts at 1 so that the loop makes at least one attempt; it ends at the first send that
  // returns 0.
  int32_t sent = 1;
  // The peer's close travels asynchronously; at most one send may still go into the buffer.
  for (int tries = 0; sent != 0 && tries < 2 && std::chrono::steady_clock::now() < until; ++tries) {
    sent = LinkSendCommand(82, 1, 0, kWait);
  }
  EXPECT_EQ(sent, 0);
}

TEST_F(LinkTransport, AReceiveEndsAtItsTimeOutWhenNothingComes) {
  TerminalSimulator& terminal = StartTerminal({.family = 3});
  ASSERT_TRUE(Open(7, terminal));
  uint32_t status = 0;
  uint32_t value = 0;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(LinkReceiveReply(&status, &value, 300), 0);  // no command was sent
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST_F(LinkTransport, NullBuffersAreRefusedAndUnknownCommandsRefused) {
  TerminalSimulator& terminal = StartTerminal({.family = 3});
  ASSERT_TRUE(Open(8, terminal));
  EXPECT_EQ(LinkReceiveData(nullptr, 4, kWait), 0);
  EXPECT_EQ(LinkSendBulk(nullptr, 4), 0);
  // A refused null buffer moved nothing: the link is still in step.
  uint32_t status = 9;
  uint32_t value = 9;
  // An unknown command is still answered, with status 0, so the host sees a refusal rather than a
  // time-out.
  ASSERT_EQ(LinkSendCommand(999, 0, 0, kWait), 1);
  ASSERT_EQ(LinkReceiveReply(&status, &value, kWait), 1);
  EXPECT_EQ(status, 0u);
  // Null reply outputs are skipped.
  ASSERT_EQ(LinkSendCommand(82, 1, 0, kWait), 1);
  EXPECT_EQ(LinkReceiveReply(nullptr, nullptr, kWait), 1);
  // Empty blocks move too.
  ASSERT_EQ(LinkSendData(nullptr, 0), 1);
  ASSERT_EQ(LinkSendCommand(82, 1, 0, kWait), 1);
  EXPECT_EQ(LinkReceiveReply(&status, &value, kWait), 1);
  EXPECT_EQ(value, 0x2960u);
}

TEST_F(LinkTransport, PeerToPeerOpenIntroducesTheDeviceIdAndAssignsANumber) {
  // The id is passed to the open call as two halves, low one first: 0x5E6F7081, then 0x1A2B3C4D.
  TerminalSimulator& terminal = StartTerminal({.family = 8, .deviceId = 0x1A2B3C4D5E6F7081});
  uint32_t out = 99;
  const uint32_t machine =
      LinkOpenP2p(kLoopbackAddress, terminal.Port(), 0, 0x5E6F7081, 0x1A2B3C4D, &out);
  ASSERT_NE(machine, 0u);
  // This link did not go through Open, so its number is recorded by hand for TearDown to close.
  opened_.push_back(machine);
  // Assigned numbers start at 0x10000, clear of the small ones the tests choose themselves.
  EXPECT_GE(machine, 0x10000u);
  EXPECT_EQ(out, 1u);
  // The new number is selected and carries the exchange.
  uint32_t status = 0;
  uint32_t word = 0;
  ASSERT_EQ(LinkSendCommand(82, 1, 0, kWait), 1);
  ASSERT_EQ(LinkReceiveReply(&status, &word, kWait), 1);
  EXPECT_EQ(word, 0x3600u);

  // Another id is refused; so is a port where nothing listens.
  out = 99;
  EXPECT_EQ(LinkOpenP2p(kLoopbackAddress, terminal.Port(), 0, 1, 0, &out), 0u);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(LinkOpenP2p(kLoopbackAddress, UnusedLoopbackPort(), 0, 1, 0, nullptr), 0u);
}

}  // namespace
