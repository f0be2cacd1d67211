/*
 * Runs a function on a pthread with a chosen stack size, one thread at a time per object: Start
 * refuses until Join has cleared the last one.
 */
#include "standins/simulator/SmallThread.h"

#include <limits.h>
#include <pthread.h>

#include <algorithm>

struct SmallThread::Native {
  pthread_t id;
};

namespace {

extern "C" void* RunBody(void* argument) {
  // Takes over the heap copy made in Start and frees it once the body returns.
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
  (*body)();
  return nullptr;
}

}  // namespace

SmallThread::SmallThread() = default;

SmallThread::~SmallThread() {
  Join();
}

bool SmallThread::Start(std::function<void()> body, size_t stackBytes) {
  if (native_ != nullptr) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  // pthreads refuses a stack below PTHREAD_STACK_MIN, so smaller requests are raised to it.
  pthread_attr_setstacksize(&attributes, std::max<size_t>(stackBytes, PTHREAD_STACK_MIN));
  auto* argument = new std::function<void()>(std::move(body));
  pthread_t id;
  const int made = pthread_create(&id, &attributes, RunBody, argument);
  pthread_attr_destroy(&attributes);
  if (made != 0) {
    // No thread took the copy over, so it is freed here.
    delete argument;
    return false;
  }
  native_ = std::make_unique<Native>(Native{id});
  return true;
}

void SmallThread::Join() {
  if (native_ == nullptr) return;
  pthread_join(native_->id, nullptr);
  native_.reset();
}
