#include <windows.h>

#include "tests/support/OpenHandles.h"

namespace {

// Handle values are multiples of 4, given out lowest free first. The count looks at every value
// up to the highest it has seen in use and this many beyond it, so that a run of closed handles
// below a newer one is looked past.
constexpr uintptr_t kLookBeyond = 4096;
constexpr uintptr_t kHandleStep = 4;

}  // namespace

// Asks about this process's own handles one value at a time. GetProcessHandleCount would be the
// plain way, but Wine answers it with 0; and the system's list of every process's handles
// (NtQuerySystemInformation) at times crashes Wine's server while other programs run under it,
// taking them all along.
uint32_t OpenHandleCount() {
  uint32_t count = 0;
  uintptr_t highest = 0;
  for (uintptr_t value = kHandleStep; value <= highest + kLookBeyond; value += kHandleStep) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      ++count;
      highest = value;
    }
  }
  return count;
}
