// The simulator's connections: many held at once (idle ones without a thread of their own) and
// all closed by Stop, replies held back, every connection ended by a command, and state kept
// per connection. The commands of this file are registered for this test program only.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/TerminalSimulator.h"
#include "tests/standins/LoopbackTerminal.h"

namespace {

constexpr uint32_t kHoldCommand = 61001;    // replies (1, p1) after holding it p1 ms
constexpr uint32_t kEndAllCommand = 61002;  // replies (1, 0), then ends every connection
constexpr uint32_t kCountCommand = 61003;   // replies the commands counted on this connection

bool HoldThenReply(Session& session, const TerminalCommand& command) {
  return session.Hold(command.p1) && session.Reply(1, command.p1);
}

bool EndAll(Session& session, const TerminalCommand&) {
  const bool replied = session.Reply(1, 0);
  session.EndAllConnections();
  return replied;
}

struct Counted {
  uint32_t n = 0;
};

bool Count(Session& session, const TerminalCommand&) {
  return session.Reply(1, ++session.Local<Counted>().n);
}

const CommandRow kRows[] = {
    {kHoldCommand, HoldThenReply}, {kEndAllCommand, EndAll}, {kCountCommand, Count}};
const CommandRows kTestCommands(kRows);

std::unique_ptr<LinkChannel> Connect(const TerminalSimulator& simulator) {
  return ConnectTcpChannel(kLoopbackAddress, simulator.Port(), DeadlineAfter(5000));
}

// Sends a command and receives its reply's value; false when either does not move in time.
bool Ask(LinkChannel& channel, uint32_t code, uint32_t p1, uint32_t* value,
         uint32_t waitMs = 5000) {
  uint8_t command[kCommandPayloadSize];
  WriteU32(command, code);
  WriteU32(command + 4, p1);
  WriteU32(command + 8, 0);
  uint8_t reply[kReplyPayloadSize];
  if (!SendFixedFrame(channel, FrameKind::kCommand, command, sizeof command, DeadlineAfter(5000)) ||
      !ReceiveFixedFrame(channel, FrameKind::kReply, reply, sizeof reply, DeadlineAfter(waitMs))) {
    return false;
  }
  *value = ReadU32(reply + 4);
  return true;
}

// True when the terminal has closed `channel`: a read finds its end rather than waiting.
bool ClosedByTerminal(LinkChannel& channel) {
  uint8_t byte;
  const auto before = std::chrono::steady_clock::now();
  return !channel.ReceiveAll(&byte, 1, DeadlineAfter(5000)) &&
         std::chrono::steady_clock::now() - before < std::chrono::milliseconds(4000);
}

TEST(SimulatorConnections, ManyIdleConnectionsAreServedAtOnceAndStopClosesThemAll) {
  constexpr uint32_t kConnections = 200;
  TerminalSimulator simulator({.family = 3, .version = 0x11});
  ASSERT_TRUE(simulator.Start());
  // Connected one after another, as a host does, each answered as it comes; then every one
  // again while all are open.
  std::vector<std::unique_ptr<LinkChannel>> hosts;
  uint32_t word = 0;
  for (uint32_t i = 0; i < kConnections; ++i) {
    hosts.push_back(Connect(simulator));
    ASSERT_NE(hosts.back(), nullptr) << "connection " << i;
    ASSERT_TRUE(Ask(*hosts.back(), 82, 1, &word)) << "connection " << i;
  }
  for (uint32_t i = 0; i < kConnections; ++i) {
    word = 0;
    ASSERT_TRUE(Ask(*hosts[i], 82, 1, &word)) << "connection " << i;
    EXPECT_EQ(word, 0x00112960u);
  }
  EXPECT_EQ(simulator.Accepted(), kConnections);
  EXPECT_EQ(simulator.Serving(), kConnections);

  simulator.Stop();
  EXPECT_EQ(simulator.Serving(), 0u);
  for (uint32_t i = 0; i < kConnections; ++i) {
    ASSERT_TRUE(ClosedByTerminal(*hosts[i])) << "connection " << i;
  }
}

TEST(SimulatorConnections, AHeldReplyComesAfterItsHoldAndStopEndsAHold) {
  TerminalSimulator simulator({.family = 3});
  ASSERT_TRUE(simulator.Start());
  std::unique_ptr<LinkChannel> host = Connect(simulator);
  ASSERT_NE(host, nullptr);
  uint32_t value = 0;
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(Ask(*host, kHoldCommand, 300, &value));
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
  EXPECT_EQ(value, 300u);

  // A host that gives up before a long hold is over; the simulator stops without waiting it out.
  EXPECT_FALSE(Ask(*host, kHoldCommand, 600000, &value, 200));
  const auto stopping = std::chrono::steady_clock::now();
  simulator.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
  EXPECT_TRUE(ClosedByTerminal(*host));
}

TEST(SimulatorConnections, ACommandEndsEveryConnectionAndEachKeepsItsOwnState) {
  TerminalSimulator simulator({.family = 3});
  ASSERT_TRUE(simulator.Start());
  std::unique_ptr<LinkChannel> first = Connect(simulator);
  std::unique_ptr<LinkChannel> second = Connect(simulator);
  ASSERT_TRUE(first && second);
  uint32_t value = 0;
  ASSERT_TRUE(Ask(*first, kCountCommand, 0, &value));
  ASSERT_TRUE(Ask(*first, kCountCommand, 0, &value));
  EXPECT_EQ(value, 2u);
  ASSERT_TRUE(Ask(*second, kCountCommand, 0, &value));
  EXPECT_EQ(value, 1u) << "the connections share their state";

  ASSERT_TRUE(Ask(*second, kEndAllCommand, 0, &value));
  EXPECT_TRUE(ClosedByTerminal(*first));
  EXPECT_TRUE(ClosedByTerminal(*second));

  // The terminal still takes new connections, which begin afresh.
  std::unique_ptr<LinkChannel> third = Connect(simulator);
  ASSERT_NE(third, nullptr);
  ASSERT_TRUE(Ask(*third, kCountCommand, 0, &value));
  EXPECT_EQ(value, 1u);
}

}  // namespace
