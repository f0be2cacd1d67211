// The host name that _GetMachineIP looks up and the address text it returns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WideText.h"

// The longest host name that is looked up, in bytes.
constexpr size_t kMaxHostNameBytes = 19;

// "%s_%08d" of the ANSI prefix and the number; false when it would be longer than 19 bytes (a
// name is never shortened: a shortened one could resolve to another terminal).
bool BuildHostName(const std::string& prefix, int32_t number, std::string& name);

// "%03d.%03d.%03d.%03d" of an address whose first group is in the top byte.
WideString FormatAddressText(uint32_t address);
