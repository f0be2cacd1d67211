// The long-info reads and writes through their exports, exchange by exchange.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "ORVEXDLL.h"
#include "core/LittleEndian.h"
#include "tests/device/DotNetModeScope.h"
#include "tests/support/ContextTest.h"

namespace {

// Runs the long-info exports against a scripted link that lists the expected exchanges in order. A
// read is a command, a reply and the block; a write is a command, a reply, the block and a second
// reply. Each test installs its script, calls the export and then checks that the script was used
// up, as a result alone would not show a step left out. Arguments are checked before the first
// exchange, so those cases install a script without steps.
class LongInfoTransfer : public ContextTest {};

TEST_F(LongInfoTransfer, ReadIsCommandReplyThenTheBlockByBulk) {
  struct Case {
    uint32_t family, version, kind, code, blockBytes, elements;
  };
  // Family 1 reads with command 513, the other families here with 290. Versions 260 and 261 of
  // family 3 get the same 1600 bytes but fill 1600 or 2000 elements.
  const Case cases[] = {
      {1, 0, 1, 513, 4, 4},         {0, 0, 1, 290, 4, 4},         {8, 0, 3, 290, 1600, 2000},
      {3, 260, 3, 290, 1600, 1600}, {3, 261, 3, 290, 1600, 2000}, {1, 0, 6, 513, 512, 768},
      {12, 0, 7, 290, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.version << " kind " << c.kind);
    DeviceContext& context = Make(c.family, c.version);
    LinkScript()
        .Select(kMachine)
        .Command(c.code, c.kind, 0)
        .Reply(1, 0)
        .ReceiveBulk(std::vector<uint8_t>(c.blockBytes, 0))
        .Install();
    // One element more than the largest table, so there is a place behind the last one to check
    // even with 2000 elements.
    std::vector<int32_t> array(2001, -9);
    EXPECT_EQ(_GetDeviceLongInfo(kMachine, c.kind, array.data()), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_NE(array[c.elements - 1], -9) << "the last element is filled";
    EXPECT_EQ(array[c.elements], -9) << "nothing past it";
    // Leaves the registry empty, so the next case does not meet the context of this one.
    Registry()->Clear();
  }
}

TEST_F(LongInfoTransfer, WriteIsCommandReplyBlockByBulkAndASecondReply) {
  struct Case {
    uint32_t family, code;
  };
  // Family 1 writes with command 514 and family 3 with 291, each one above its read command.
  for (const Case c : {Case{1, 514}, Case{3, 291}}) {
    SCOPED_TRACE(c.family);
    DeviceContext& context = Make(c.family);
    // Goes out as seconds from the start of 2000: 14 whole days and 9 hours are 345 hours, and 345
    // * 3600 + 300 is 1242300.
    const std::vector<int32_t> array = {1, 15, 9, 5};  // 2000-01-15 09:05
    LinkScript()
        .Select(kMachine)
        .Command(c.code, 2, 0)
        .Reply(1, 0)
        .SendBulk(Le32({(14 * 24 + 9) * 3600 + 5 * 60}))
        .Reply(1, 0)
        .Install();
    EXPECT_EQ(_SetDeviceLongInfo(kMachine, 2, array.data()), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
}

TEST_F(LongInfoTransfer, RefusalsAndTheirCodes) {
  DeviceContext& context = Make(3);
  std::vector<int32_t> array(50, -9);
  // A refused read receives no block and leaves the array alone.
  LinkScript().Select(kMachine).Command(290, 7, 0).Reply(0x10000, 0).Install();
  // A reply of 0x10000 counts as a refusal although it is not 0.
  EXPECT_EQ(_GetDeviceLongInfo(kMachine, 7, array.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(array[0], -9);
  // A refused first reply of a write: the block is not sent.
  std::fill(array.begin(), array.end(), 0);
  // An array of zeros is valid for kind 7, so the refusal can only come from the reply.
  LinkScript().Select(kMachine).Command(291, 7, 0).Reply(0, 0).Install();
  EXPECT_EQ(_SetDeviceLongInfo(kMachine, 7, array.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // A refused second reply, after the block went out.
  LinkScript()
      .Select(kMachine)
      .Command(291, 7, 0)
      .Reply(1, 0)
      .SendBulk(std::vector<uint8_t>(10, 0))
      .Reply(0, 0)
      .Install();
  // The block is already out at this point, yet the call still fails: success depends on the
  // second reply.
  EXPECT_EQ(_SetDeviceLongInfo(kMachine, 7, array.data()), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
}

TEST_F(LongInfoTransfer, ArgumentsThatFailBeforeAnythingIsSent) {
  DeviceContext& context = Make(3);
  std::vector<int32_t> array(2000, 0);
  std::vector<int32_t> badKind4 = std::vector<int32_t>(50, 0);
  // Kind 4 puts the value first, and 5 is one above its limit.
  badKind4[0] = 5;
  struct Case {
    const char* name;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"read kind 0", [&] { return _GetDeviceLongInfo(kMachine, 0, array.data()); }},
      {"read kind 8", [&] { return _GetDeviceLongInfo(kMachine, 8, array.data()); }},
      {"write kind 0", [&] { return _SetDeviceLongInfo(kMachine, 0, array.data()); }},
      {"write kind -1", [&] { return _SetDeviceLongInfo(kMachine, 0xFFFFFFFFu, array.data()); }},
      {"read null", [&] { return _GetDeviceLongInfo(kMachine, 3, nullptr); }},
      {"write null", [&] { return _SetDeviceLongInfo(kMachine, 3, nullptr); }},
      {"write a value out of range",
       [&] { return _SetDeviceLongInfo(kMachine, 4, badKind4.data()); }},
      {"write month 0", [&] { return _SetDeviceLongInfo(kMachine, 1, array.data()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so the 4 checked below must come from this call and not from the one
    // before.
    context.lastError = 0;
    // With no steps in the script, the call has to fail before it selects the machine or sends a
    // command.
    LinkScript().Install();
    EXPECT_EQ(c.call(), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
  }
}

TEST_F(LongInfoTransfer, UnderDotNetModeTheArrayArrivesThroughAPointer) {
  Make(3);
  // Gives the mode back when the test ends, even if it ends early, so later tests pass their
  // arrays directly again.
  DotNetModeScope dotNet;
  std::vector<int32_t> array(50, -9);
  int32_t* pointer = array.data();
  // The export is handed the address of `pointer` and reads the array's address from there, so
  // `pointer` must live as long as the calls do.
  int32_t* indirect = reinterpret_cast<int32_t*>(&pointer);
  LinkScript()
      .Select(kMachine)
      .Command(290, 7, 0)
      .Reply(1, 0)
      .ReceiveBulk(std::vector<uint8_t>(10, 0x01))
      .Install();
  EXPECT_EQ(_GetDeviceLongInfo(kMachine, 7, indirect), 1);
  EXPECT_SCRIPT_DONE();
  // Each byte 0x01 has only bit 0 set: the first of every five elements becomes 1 and the other
  // four 0.
  EXPECT_EQ(array[0], 1);
  EXPECT_EQ(array[1], 0);
  LinkScript()
      .Select(kMachine)
      .Command(291, 7, 0)
      .Reply(1, 0)
      .SendBulk(std::vector<uint8_t>(10, 0x01))
      .Reply(1, 0)
      .Install();
  // Sends back the array just read, so the block must again be ten bytes of 0x01.
  EXPECT_EQ(_SetDeviceLongInfo(kMachine, 7, indirect), 1);
  EXPECT_SCRIPT_DONE();
  // A null pointer read through: refused.
  int32_t* none = nullptr;
  LinkScript().Install();
  // The argument itself is not null, only the pointer stored behind it. The check comes after that
  // step, and still before anything is sent.
  EXPECT_EQ(_GetDeviceLongInfo(kMachine, 7, reinterpret_cast<int32_t*>(&none)), 0);
  EXPECT_SCRIPT_DONE();
}

}  // namespace
