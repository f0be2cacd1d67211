// One simulated terminal: its configuration, the state it keeps for the run, and the session
// loop that answers the commands arriving on any number of connections at once, each from the
// command table (CommandTable.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/SimulatorFault.h"
#include "standins/simulator/TerminalConfig.h"
#include "standins/simulator/TerminalProfile.h"
#include "standins/simulator/TerminalState.h"

class Session;

// What became of a connection after the frame it waited for: one served and the connection
// goes on; none came in the wait, the stream still in step; or the connection is over.
enum class ServeOutcome { kServed, kIdle, kEnded };

class SimulatedTerminal {
 public:
  // A version too wide for the family's identification word makes the terminal not Valid().
  explicit SimulatedTerminal(const TerminalConfig& config);
  SimulatedTerminal(const SimulatedTerminal&) = delete;
  SimulatedTerminal& operator=(const SimulatedTerminal&) = delete;

  bool Valid() const { return valid_; }
  const TerminalConfig& Config() const { return config_; }

  // Answers the commands that arrive on `channel` until the host closes it, a frame is out of
  // step, a handler ends the connection, the terminal is idle for `idleMs`, or the channel is
  // shut down. Unknown commands are refused; blocks that come while a command is awaited are
  // read and dropped.
  void Serve(LinkChannel& channel, uint32_t idleMs) const;

  // Waits up to `waitMs` for the next frame on `session`'s channel and serves it (a command,
  // the blocks that follow it, a hello, or a block to drop). A connection that is idle longer
  // can so be handed to another thread between two frames (ConnectionHub.h).
  ServeOutcome ServeFrame(Session& session, uint32_t waitMs) const;

  // The terminal's state, locked while the result lives.
  TerminalState::Locked Lock() const { return state_.Lock(); }
  // The general log's read mark.
  uint32_t ReadMark() const;

  // Ends every connection being served: their channels shut and their holds end.
  void EndConnections() const;

 private:
  friend class Session;
  // Counts a transfer; the fault that fires at it (kNone mostly).
  SimulatorFault FaultOfNextTransfer() const;

  TerminalConfig config_;
  bool valid_;
  mutable TerminalState state_;
  mutable std::atomic<uint32_t> transfers_{0};
  // The connections being served, and the wake-up of their holds.
  mutable std::mutex sessionsMutex_;
  mutable std::condition_variable sessionsEnded_;
  mutable std::vector<Session*> sessions_;
};
