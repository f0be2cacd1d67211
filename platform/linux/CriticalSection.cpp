/*
 * Keeps a recursive pthread mutex inside the object's own storage_, built by the constructor and
 * destroyed in place by the destructor.
 */
#include "platform/CriticalSection.h"

#include <pthread.h>

#include <new>

static_assert(sizeof(pthread_mutex_t) <= 64);

namespace {
pthread_mutex_t* Mutex(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}
}  // namespace

CriticalSection::CriticalSection() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // A thread that holds the lock may Enter again; others get in after as many Leave calls.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (storage_) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection() {
  pthread_mutex_destroy(Mutex(storage_));
}

void CriticalSection::Enter() {
  pthread_mutex_lock(Mutex(storage_));
}

void CriticalSection::Leave() {
  pthread_mutex_unlock(Mutex(storage_));
}
