/*
 * Takes and clears one busy flag under a critical section; with a null lock pointer a take is
 * refused.
 */
#include "capture/CaptureBusyFlag.h"

#include "library/Application.h"

bool TakeBusyFlag() {
  if (captureLock == nullptr) return false;
  CriticalSectionLock lock(*captureLock);
  if (captureBusy != 0) return false;
  captureBusy = 1;
  return true;
}

void ReleaseBusyFlag() {
  if (captureLock == nullptr) return;
  CriticalSectionLock lock(*captureLock);
  captureBusy = 0;
}
