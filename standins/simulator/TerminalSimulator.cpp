/*
 * Opens a loopback listener and lends its endpoint to the process-wide connection hub, then takes
 * it back on Stop.
 */
#include "standins/simulator/TerminalSimulator.h"

bool TerminalSimulator::Start(uint16_t port) {
  if (!terminal_.Valid() || listening_) return false;
  endpoint_.listener = ListenTcpLoopback(port);
  if (!endpoint_.listener) return false;
  port_ = endpoint_.listener->Port();
  endpoint_.terminal = &terminal_;
  endpoint_.idleMs = kIdleMs;
  if (!ConnectionHub::Instance().Add(endpoint_)) {
    // Frees the port again, so that a later Start can try afresh.
    endpoint_.listener.reset();
    return false;
  }
  listening_ = true;
  return true;
}

void TerminalSimulator::Stop() {
  // Lets the destructor call Stop again after an explicit one, or without a successful Start.
  if (!listening_) return;
  endpoint_.listener->Shutdown();
  ConnectionHub::Instance().Remove(endpoint_);
  endpoint_.listener.reset();
  listening_ = false;
}
