#include "platform/Thread.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/FaultInjection.h"

// What the thread and its owner share: the thread keeps it alive until it has reported its end,
// so the owner may give its handle back at any time.
struct ThreadShared {
  ThreadEntry entry = nullptr;
  void* parameter = nullptr;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::atomic<pthread_t> id{};
  std::atomic<bool> started{false};
};

struct ThreadHandle {
  std::shared_ptr<ThreadShared> shared;
};

namespace {

// A loaded shared library cannot be released by its own thread and then returned from, so a
// library that runs a thread of its own is pinned: it stays mapped until the process ends, and a
// host that unloads it while the thread runs cannot make that thread run unmapped code.
void PinLibrary() {
  static std::once_flag pinned;
  std::call_once(pinned, [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PinLibrary), &info) == 0 || info.dli_fname == nullptr)
      return;
    // RTLD_NOLOAD finds the library already loaded; for a program, not a library, it is a no-op.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  });
}

void* Run(void* argument) {
  std::shared_ptr<ThreadShared> shared(
      std::move(*static_cast<std::shared_ptr<ThreadShared>*>(argument)));
  delete static_cast<std::shared_ptr<ThreadShared>*>(argument);
  shared->id.store(pthread_self());
  shared->entry(shared->parameter);
  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->done = true;
  shared->ended.notify_all();
  return nullptr;
}

}  // namespace

ThreadHandle* CreateSuspendedThread(ThreadEntry entry, void* parameter, bool holdLibrary) {
  if (entry == nullptr) return nullptr;
  if (holdLibrary) PinLibrary();
  auto* thread = new (std::nothrow) ThreadHandle;
  if (thread == nullptr) return nullptr;
  try {
    thread->shared = std::make_shared<ThreadShared>();
  } catch (...) {
    delete thread;
    return nullptr;
  }
  thread->shared->entry = entry;
  thread->shared->parameter = parameter;
  return thread;
}

bool ResumeSuspendedThread(ThreadHandle* thread) {
  if (thread == nullptr || thread->shared->started.exchange(true)) return false;
  auto* argument = new (std::nothrow) std::shared_ptr<ThreadShared>(thread->shared);
  if (argument == nullptr) return false;
  pthread_t id;
  if (FaultInjected(FaultSite::ThreadCreation) ||
      pthread_create(&id, nullptr, &Run, argument) != 0) {
    delete argument;
    std::lock_guard<std::mutex> lock(thread->shared->mutex);
    thread->shared->done = true;
    return false;
  }
  pthread_detach(id);
  return true;
}

bool WaitForThreadEnd(ThreadHandle* thread, uint32_t timeoutMs) {
  if (thread == nullptr) return true;
  ThreadShared& shared = *thread->shared;
  std::unique_lock<std::mutex> lock(shared.mutex);
  return shared.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return shared.done; });
}

bool IsCurrentThread(const ThreadHandle* thread) {
  if (thread == nullptr || !thread->shared->started.load()) return false;
  return pthread_equal(thread->shared->id.load(), pthread_self()) != 0;
}

void ReleaseThread(ThreadHandle* thread) {
  delete thread;
}
