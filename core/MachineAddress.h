// The host name that _GetMachineIP looks up, its lookup, and the address text it returns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WideText.h"

// The longest host name that is looked up, in bytes.
constexpr size_t kMaxHostNameBytes = 19;

// "%s_%08d" of the ANSI prefix and the number; false when it would be longer than 19 bytes (a
// name is never shortened: a shortened one could resolve to another terminal).
bool BuildHostName(const std::string& prefix, int32_t number, std::string& name);

// The name's IPv4 address (first group in the top byte): the one a test gave it with
// SetMachineAddress, else the system's lookup. False when nothing is found.
bool LookUpMachineAddress(const std::string& name, uint32_t& address);

// Lets a test name a terminal of its own: `name` is answered with `address` without asking the
// system; address 0 forgets the name.
void SetMachineAddress(const std::string& name, uint32_t address);

// "%03d.%03d.%03d.%03d" of an address whose first group is in the top byte.
WideString FormatAddressText(uint32_t address);
