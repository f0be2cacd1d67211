/*
 * A flag guarded by a mutex and a condition variable, kept in the object's own raw storage. Raise
 * wakes every waiter and the flag stays set until Clear, so a Wait begun after Raise returns true
 * at once.
 */
#include "platform/ThreadSignal.h"

#include <pthread.h>
#include <time.h>

#include <new>

namespace {

struct SignalState {
  pthread_mutex_t mutex;
  pthread_cond_t condition;
  bool raised;
};
static_assert(sizeof(SignalState) <= 128);

SignalState& State(unsigned char* storage) {
  return *reinterpret_cast<SignalState*>(storage);
}

}  // namespace

ThreadSignal::ThreadSignal() {
  SignalState* state = new (storage_) SignalState;
  pthread_mutex_init(&state->mutex, nullptr);
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  // Wait takes its deadline from this same clock, so setting the wall clock does not stretch or
  // cut a wait.
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&state->condition, &attributes);
  pthread_condattr_destroy(&attributes);
  state->raised = false;
}

ThreadSignal::~ThreadSignal() {
  pthread_cond_destroy(&State(storage_).condition);
  pthread_mutex_destroy(&State(storage_).mutex);
}

void ThreadSignal::Raise() {
  SignalState& state = State(storage_);
  pthread_mutex_lock(&state.mutex);
  state.raised = true;
  pthread_cond_broadcast(&state.condition);
  pthread_mutex_unlock(&state.mutex);
}

void ThreadSignal::Clear() {
  SignalState& state = State(storage_);
  pthread_mutex_lock(&state.mutex);
  state.raised = false;
  pthread_mutex_unlock(&state.mutex);
}

bool ThreadSignal::Wait(uint32_t timeoutMs) {
  SignalState& state = State(storage_);
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  // The nanoseconds may carry: 1500 ms from tv_nsec 700000000 gives 1200000000, so tv_sec grows by
  // 1 + 1 and tv_nsec becomes 200000000.
  const uint64_t nanoseconds =
      static_cast<uint64_t>(deadline.tv_nsec) + static_cast<uint64_t>(timeoutMs % 1000) * 1000000;
  deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000 + nanoseconds / 1000000000);
  deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  pthread_mutex_lock(&state.mutex);
  // A wake-up may be spurious; the deadline is absolute, so waiting again does not lengthen the
  // time-out.
  while (!state.raised) {
    if (pthread_cond_timedwait(&state.condition, &state.mutex, &deadline) != 0) break;
  }
  const bool raised = state.raised;
  pthread_mutex_unlock(&state.mutex);
  return raised;
}
