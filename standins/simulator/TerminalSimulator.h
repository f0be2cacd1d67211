// A simulated terminal listening on a loopback port: it accepts any number of connections and
// serves them, with every other simulator of the process, on the connection hub's threads
// (ConnectionHub.h), until Stop (or destruction) closes them all.
#pragma once

#include <cstdint>

#include "standins/simulator/ConnectionHub.h"
#include "standins/simulator/SimulatedTerminal.h"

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
  // Closes the listener and every connection, and waits until none is served.
  void Stop();

  const SimulatedTerminal& Terminal() const { return terminal_; }
  // Connections accepted so far.
  uint32_t Accepted() const { return endpoint_.accepted.load(); }
  // Connections open now, served or idle.
  uint32_t Serving() const { return endpoint_.open.load(); }

  // An idle connection is closed after this long.
  static constexpr uint32_t kIdleMs = 10 * 60 * 1000;

 private:
  SimulatedTerminal terminal_;
  ConnectionHub::Endpoint endpoint_;
  bool listening_ = false;
  uint16_t port_ = 0;
};
