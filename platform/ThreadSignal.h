// A flag that one thread raises and another waits for, with a time-out.
#pragma once

#include <cstdint>

class ThreadSignal {
 public:
  ThreadSignal();
  ~ThreadSignal();
  ThreadSignal(const ThreadSignal&) = delete;
  ThreadSignal& operator=(const ThreadSignal&) = delete;

  void Raise();
  void Clear();
  // True when the flag is raised, waiting at most timeoutMs for it.
  bool Wait(uint32_t timeoutMs);

 private:
  alignas(8) unsigned char storage_[128];
};
