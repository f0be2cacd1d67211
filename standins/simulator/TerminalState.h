// What a simulated terminal keeps for the run: one part per subsystem (its logs, its user
// table, its device settings...), each a struct in a file of its own, all shared by every
// connection under one lock.
//
// A subsystem registers its part once, at namespace scope in its own file; the part is made
// from the configuration with every terminal:
//
//   struct LogState { explicit LogState(const TerminalConfig& config); ... };
//   const RegisteredState<LogState> kLogState;
//
// and reaches it, or any other subsystem's part, through the lock:
//
//   session.State().Get<LogState>().generalMark = 0;
//
// Hold the lock only to read or change the state, never across a send or a receive: a host
// that stalls would hold up every other connection. Take what a transfer sends out of the
// state first (a copy, or a shared pointer to bytes that are never changed in place).
#pragma once

#include <mutex>
#include <vector>

#include "standins/simulator/TerminalConfig.h"

// How a part of type T is made and given back; one per registered type.
struct StatePartType {
  const void* key;
  void* (*make)(const TerminalConfig& config);
  void (*destroy)(void* part);
};

namespace state_keys {
// One address per type, the same in every file of the program.
template <class T>
inline constexpr char kKey = 0;
}  // namespace state_keys

class TerminalState {
 public:
  // The state with its lock held, for as long as this object lives.
  class Locked {
   public:
    // The part of type T (registered with RegisteredState<T>).
    template <class T>
    T& Get() {
      return *static_cast<T*>(state_.Find(&state_keys::kKey<T>));
    }

   private:
    friend class TerminalState;
    explicit Locked(TerminalState& state) : state_(state), lock_(state.mutex_) {}
    TerminalState& state_;
    std::unique_lock<std::mutex> lock_;
  };

  // Makes every registered part from `config`.
  explicit TerminalState(const TerminalConfig& config);
  ~TerminalState();
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  Locked Lock() { return Locked(*this); }

 private:
  struct Part {
    const StatePartType* type;
    void* object;
  };
  // Ends the program when `key` belongs to no registered part: a missing registration is a
  // fault of the build, not of a host.
  void* Find(const void* key);

  std::mutex mutex_;
  std::vector<Part> parts_;
};

void RegisterStatePart(const StatePartType& type);

// Registers T, made with T(const TerminalConfig&), as a part of every terminal made from then
// on. Defined at namespace scope, so that it is registered before main runs.
template <class T>
class RegisteredState {
 public:
  RegisteredState() {
    static const StatePartType type{
        &state_keys::kKey<T>,
        [](const TerminalConfig& config) -> void* { return new T(config); },
        [](void* part) { delete static_cast<T*>(part); },
    };
    RegisterStatePart(type);
  }
};
