/*
 * Answers straight from Win32; the millisecond tick count wraps after about 49.7 days.
 */
#include "platform/ThreadInfo.h"

#include <windows.h>

uint32_t CurrentThreadId() {
  return GetCurrentThreadId();
}

uint32_t TickCount() {
  return GetTickCount();
}
