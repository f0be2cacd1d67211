// A simulated terminal listening on a loopback port: it accepts any number of connections and
// serves each on a small thread of its own (SmallThread.h), until Stop (or destruction) closes
// them all.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/SimulatedTerminal.h"
#include "standins/simulator/SmallThread.h"

class TerminalSimulator {
 public:
  explicit TerminalSimulator(const TerminalConfig& config) : terminal_(config) {}
  ~TerminalSimulator() { Stop(); }
  TerminalSimulator(const TerminalSimulator&) = delete;
  TerminalSimulator& operator=(const TerminalSimulator&) = delete;

  // Listens on 127.0.0.1 at `port` (0: a free port). False when the configuration is not valid
  // or the port cannot be bound.
  bool Start(uint16_t port = 0);
  uint16_t Port() const { return port_; }
  // Closes the listener and every connection, and waits for their threads.
  void Stop();

  const SimulatedTerminal& Terminal() const { return terminal_; }
  // Connections accepted so far.
  uint32_t Accepted() const { return accepted_.load(); }
  // Connections being served now.
  uint32_t Serving() const;

  // An idle connection is closed after this long.
  static constexpr uint32_t kIdleMs = 10 * 60 * 1000;

 private:
  struct Connection {
    std::unique_ptr<LinkChannel> channel;  // closed by its thread as it ends
    SmallThread thread;
    bool finished = false;
  };
  void AcceptLoop();
  void ReapFinished();

  SimulatedTerminal terminal_;
  std::unique_ptr<LinkListener> listener_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> accepted_{0};
  SmallThread acceptThread_;
  mutable std::mutex mutex_;
  std::list<Connection> connections_;  // under mutex_; a thread keeps a pointer to its own
  uint32_t finished_ = 0;              // under mutex_: connections whose thread has ended
};
