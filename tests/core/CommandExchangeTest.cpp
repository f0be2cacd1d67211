/*
 * Checks how one command exchange runs against a scripted link. RunSample sends a command with a
 * data block, tests the reply status and receives a bulk block, while SampleScript lists the same
 * link calls in the same order, so a change to one needs the same change to the other.
 */
#include <gtest/gtest.h>

#include "core/CommandExchange.h"
#include "tests/support/LinkScript.h"

namespace {

// A command with a block before the reply and one after it, as many operations have.
int32_t RunSample(DeviceContext& context, uint8_t* out) {
  static const uint8_t request[4] = {1, 2, 3, 4};
  Exchange exchange(context, 3);
  const Block before[] = {Block::SendData(request, 4)};
  const Block after[] = {Block::ReceiveBulk(out, 8)};
  if (!exchange.Run({.code = 300, .p1 = 11, .p2 = 22, .before = before, .after = after})) return 0;
  return exchange.Succeed();
}

// An accepted status is followed by the bulk data; a refused one ends the script at the reply, so
// a receive after a refusal would not match. 0x10000 & 0xFFFF is 0 and adds no bulk step, while
// 0x8000 adds it.
LinkScript SampleScript(uint32_t status) {
  LinkScript s;
  s.Select(3).Command(300, 11, 22).SendData({1, 2, 3, 4}).Reply(status, 0);
  if ((status & 0xFFFF) != 0) s.ReceiveBulk({9, 8, 7, 6, 5, 4, 3, 2});
  return s;
}

TEST(CommandExchange, RunsEveryStepInOrderAndSucceeds) {
  DeviceContext context(3);
  uint8_t out[8] = {};
  SampleScript(1).Install();
  EXPECT_EQ(RunSample(context, out), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(out[7], 2);
}

TEST(CommandExchange, RefusalIsTheLow16BitsOfTheStatus) {
  struct Case {
    uint32_t status;
    int32_t result;
    uint32_t lastError;
  };
  for (const Case c : {Case{0, 0, 5}, Case{0x10000, 0, 5}, Case{1, 1, 0}, Case{0x8000, 1, 0}}) {
    SCOPED_TRACE(c.status);
    DeviceContext context(3);
    uint8_t out[8];
    SampleScript(c.status).Install();
    EXPECT_EQ(RunSample(context, out), c.result);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.lastError);
  }
}

TEST(CommandExchange, AFailedLinkCallEndsTheExchangeWithItsCode) {
  DeviceContext context(3);
  uint8_t out[8];
  ForEachLinkFault(
      SampleScript(1), [&] { EXPECT_EQ(RunSample(context, out), 0); },
      [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
}

TEST(CommandExchange, UntestedStatusGoesOnAfterARefusal) {
  DeviceContext context(3);
  LinkScript().Select(3).Command(1, 0, 0).Reply(0, 0).Install();
  Exchange exchange(context, 3);
  // With testStatus off, the status 0 in the reply does not end the run, and Succeed still returns
  // 1.
  EXPECT_TRUE(exchange.Run({.code = 1, .testStatus = false}));
  EXPECT_EQ(exchange.Succeed(), 1);
  EXPECT_SCRIPT_DONE();
}

}  // namespace
