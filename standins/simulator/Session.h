// One connection to a simulated terminal, as its command handlers see it: the channel, the
// terminal's configuration and state, what this connection keeps between commands, and the
// steps of an answer, each within the standard 5000 ms.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "standins/channel/LinkChannel.h"
#include "standins/simulator/SimulatorFault.h"
#include "standins/simulator/TerminalConfig.h"
#include "standins/simulator/TerminalState.h"

class SimulatedTerminal;

class Session {
 public:
  static constexpr uint32_t kStepTimeoutMs = 5000;

  // Serves `channel` for `terminal`, which ends it with its other connections on request.
  Session(const SimulatedTerminal& terminal, LinkChannel& channel);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const TerminalConfig& Config() const;
  LinkChannel& Channel() { return channel_; }
  // The terminal's state, locked while the result lives (see TerminalState.h).
  TerminalState::Locked State() const;

  // A reply frame.
  bool Reply(uint32_t status, uint32_t value);
  // The reply to a command this terminal does not answer.
  bool Refuse() { return Reply(0, 0); }
  // A data block, and a 4-byte one holding a u32.
  bool SendData(const void* data, uint32_t length);
  bool SendU32(uint32_t value);
  // Receives a data block of exactly `length` bytes.
  bool ReceiveData(void* data, uint32_t length);
  bool ReceiveU32(uint32_t* value);
  // A bulk block.
  bool SendBulk(const void* data, uint32_t length);
  // Receives a bulk block of exactly `length` bytes.
  bool ReceiveBulk(void* data, uint32_t length);

  // Counts a transfer that the terminal begins (a read of records, or any answer that sends
  // bulk blocks), called before the reply that announces it. When the configured fault fires
  // at this transfer, it spoils the rest of the command: a malformed-reply fault the next
  // reply, the others the next bulk block. Either call then returns false.
  void BeginTransfer();

  // Holds the answer back for `milliseconds` (a terminal slower than the host's time-out).
  // False when the connection ends meanwhile: the host closed it, the terminal's connections
  // were ended, or the simulator stopped; the handler then returns false.
  bool Hold(uint32_t milliseconds);

  // Ends every connection of the terminal, this one included: their channels shut at once (so
  // send this command's reply first) and their holds end. New connections are still accepted.
  void EndAllConnections();
  // Whether the terminal has ended this connection.
  bool Ended() const { return ended_.load(); }

  // State that this connection keeps for a subsystem from one command to the next, made
  // (default-constructed) at its first use and gone with the connection.
  template <class T>
  T& Local();

 private:
  friend class SimulatedTerminal;
  struct LocalPart {
    const void* key;
    void* object;
    void (*destroy)(void* object);
  };
  void StartCommand() { armed_ = SimulatorFault::kNone; }

  const SimulatedTerminal& terminal_;
  LinkChannel& channel_;
  SimulatorFault armed_ = SimulatorFault::kNone;  // the fault that spoils this command
  uint32_t previousCode_ = 0;                     // the last command's code
  std::atomic<bool> ended_{false};                // set under the terminal's connection lock
  std::vector<LocalPart> locals_;
};

template <class T>
T& Session::Local() {
  for (const LocalPart& part : locals_) {
    if (part.key == &state_keys::kKey<T>) return *static_cast<T*>(part.object);
  }
  locals_.push_back(LocalPart{&state_keys::kKey<T>, new T(),
                              [](void* object) { delete static_cast<T*>(object); }});
  return *static_cast<T*>(locals_.back().object);
}
