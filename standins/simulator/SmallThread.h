// A thread with a small stack of the simulator's own choosing, for the connection hub's threads
// (ConnectionHub.h): std::thread takes the platform's default stack, a megabyte or more of a
// 32-bit host's address space each. One implementation file per platform.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class SmallThread {
 public:
  // Enough for the session loop and its handlers, which keep large buffers on the heap.
  static constexpr size_t kStackBytes = 64 * 1024;

  SmallThread();
  ~SmallThread();  // joins a thread that was started and not joined
  SmallThread(const SmallThread&) = delete;
  SmallThread& operator=(const SmallThread&) = delete;

  // Runs `body` on a new thread whose stack reserves `stackBytes` (at least the platform's
  // minimum). False when no thread could be made, or one was already started.
  bool Start(std::function<void()> body, size_t stackBytes = kStackBytes);
  // Waits for the thread to end.
  void Join();
  bool Joinable() const { return native_ != nullptr; }

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};
