// A control of the device-link stand-in for the tests: points one of its COM port numbers at
// another device, as SetSerialPortDevice does for the library. The stand-in is a library of its
// own with its own copy of the port table, so a test that runs a serial line on a
// pseudo-terminal points both.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"

#if defined(ORVEX_LINK_IMPLEMENTATION)
#define SERIAL_DEVICE_CONTROL_API extern "C" ORVEX_VISIBLE
#else
#define SERIAL_DEVICE_CONTROL_API extern "C"
#endif

// COM port `port` opens `path` from now on; a null or empty path restores the default device.
SERIAL_DEVICE_CONTROL_API void LinkSetSerialDevice(uint32_t port, const char* path);
