// Host-name lookup.
#pragma once

#include <cstdint>

// Resolves `name` to its first IPv4 address, in host byte order. False when nothing is found.
bool ResolveIPv4(const char* name, uint32_t& address);
