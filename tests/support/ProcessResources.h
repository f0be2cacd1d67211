// What the test process holds of the system's resources, for tests of many terminals at once.
#pragma once

#include <cstdint>

// What runs out first when a process holds too much: on Windows (a 32-bit host) the bytes of
// address space it has reserved or committed; on Linux the bytes of memory it has resident
// (its address space there is mostly untouched reservations: thread stacks, heap arenas).
uint64_t MemoryInUse();

// Lets the process hold at least `handles` open sockets and files at once; false when the system
// does not allow it.
bool AllowOpenHandles(uint32_t handles);
