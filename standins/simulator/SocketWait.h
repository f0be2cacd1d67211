// A wait on many sockets at once: the simulator's idle connections and its listeners, watched
// by one thread rather than a thread each. One implementation file per platform.
#pragma once

#include <cstddef>
#include <cstdint>

// Waits until one of the `count` sockets `handles` (LinkChannel::PollHandle) has bytes to read,
// a connection to accept, or a peer that closed or failed, or until `milliseconds` pass;
// `ready[i]` tells which. With no sockets it only waits. False when the wait itself failed.
bool WaitForReadable(const intptr_t* handles, size_t count, uint8_t* ready, uint32_t milliseconds);
