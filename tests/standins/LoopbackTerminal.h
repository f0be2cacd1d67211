// Tests over the real transport: the link operations leave the scripted terminal, and each
// simulated terminal listens on an ephemeral loopback port for the length of the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DeviceLink.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "standins/simulator/TerminalSimulator.h"
#include "tests/support/LastError.h"

constexpr uint32_t kLoopbackAddress = 0x7F000001;

class OverLoopback : public testing::Test {
 protected:
  void SetUp() override { ScriptedLinkDetach(); }
  void TearDown() override {
    for (uint32_t machine : opened_) {
      LinkSelectMachine(machine);
      LinkClose();
    }
    LinkSetTranseiveCallback(nullptr, 0);
    simulators_.clear();
  }

  // A simulated terminal, started; the test fails at once when it cannot listen.
  TerminalSimulator& StartTerminal(const TerminalConfig& config) {
    simulators_.push_back(std::make_unique<TerminalSimulator>(config));
    TerminalSimulator& simulator = *simulators_.back();
    EXPECT_TRUE(simulator.Start());
    return simulator;
  }

  // Opens `machine`'s link to the simulator (and remembers to close it).
  bool Open(uint32_t machine, const TerminalSimulator& simulator) {
    opened_.push_back(machine);
    LinkSelectMachine(machine);
    return LinkOpenTcp(kLoopbackAddress, simulator.Port(), 0, 1, 0) != 0;
  }

  std::vector<std::unique_ptr<TerminalSimulator>> simulators_;
  std::vector<uint32_t> opened_;
};

// A host over loopback: terminals connected through the exports as a host connects them, every
// number disconnected after each test.
class HostOverLoopback : public OverLoopback {
 protected:
  void TearDown() override;

  // Connects `machine` to the terminal; the test stops at once when it cannot, or when the
  // probe is not answered.
  void Connect(uint32_t machine, const TerminalSimulator& terminal);
  // Starts a terminal and connects `machine` to it, as Connect does.
  TerminalSimulator& Connected(uint32_t machine, const TerminalConfig& config);
};

// A loopback port on which nothing listens (bound once, then released).
uint16_t UnusedLoopbackPort();
