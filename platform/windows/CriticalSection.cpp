/*
 * Keeps a Windows critical section in the object's own byte storage, built in place and deleted
 * with it. A thread may enter again, and must leave once for each entry.
 */
#include "platform/CriticalSection.h"

#include <windows.h>

#include <new>

static_assert(sizeof(CRITICAL_SECTION) <= 64);

namespace {
CRITICAL_SECTION* Section(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}
}  // namespace

CriticalSection::CriticalSection() {
  InitializeCriticalSection(new (storage_) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() {
  DeleteCriticalSection(Section(storage_));
}

void CriticalSection::Enter() {
  EnterCriticalSection(Section(storage_));
}

void CriticalSection::Leave() {
  LeaveCriticalSection(Section(storage_));
}
