/*
 * Keeps the handle of a Win32 event in the object's own storage_ bytes; Raise sets the event,
 * Clear resets it and Wait blocks on it.
 */
#include "platform/ThreadSignal.h"

#include <windows.h>

namespace {
HANDLE& Event(unsigned char* storage) {
  return *reinterpret_cast<HANDLE*>(storage);
}
}  // namespace

ThreadSignal::ThreadSignal() {
  // Manual reset: the flag stays raised until it is cleared.
  Event(storage_) = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

ThreadSignal::~ThreadSignal() {
  if (Event(storage_) != nullptr) CloseHandle(Event(storage_));
}

void ThreadSignal::Raise() {
  SetEvent(Event(storage_));
}

void ThreadSignal::Clear() {
  ResetEvent(Event(storage_));
}

bool ThreadSignal::Wait(uint32_t timeoutMs) {
  HANDLE event = Event(storage_);
  // A null handle, left by a failed creation, gives false at once instead of waiting out
  // timeoutMs.
  return event != nullptr && WaitForSingleObject(event, timeoutMs) == WAIT_OBJECT_0;
}
