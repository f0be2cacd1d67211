// The calling thread's id and the system tick count.
#pragma once

#include <cstdint>

uint32_t CurrentThreadId();

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t TickCount();
