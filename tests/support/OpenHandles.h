// The number of handles (file descriptors on Linux) the test process holds open: a port, socket
// or thread that an operation forgot to close shows in it.
#pragma once

#include <cstdint>

uint32_t OpenHandleCount();
