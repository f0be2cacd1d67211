// The terminal's end of a null-modem line as a link channel, and a simulated terminal serving on
// it for the length of a test.
#pragma once

#include <atomic>
#include <thread>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/SimulatedTerminal.h"
#include "tests/support/NullModem.h"

class LineEnd final : public LinkChannel {
 public:
  explicit LineEnd(NullModem& line) : line_(line) {}
  bool SendAll(const void* data, size_t length, LinkDeadline deadline) override;
  bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) override;
  bool PeerClosed() override { return shut_.load(); }
  void Shutdown() override { shut_.store(true); }
  uint32_t ChunkSize() const override { return 4096; }

 private:
  NullModem& line_;
  std::atomic<bool> shut_{false};
};

// Answers whatever the host sends on the line until it is destroyed.
class TerminalOnLine {
 public:
  TerminalOnLine(NullModem& line, const TerminalConfig& config);
  ~TerminalOnLine();
  TerminalOnLine(const TerminalOnLine&) = delete;
  TerminalOnLine& operator=(const TerminalOnLine&) = delete;

 private:
  LineEnd end_;
  SimulatedTerminal terminal_;
  std::thread serving_;
};
