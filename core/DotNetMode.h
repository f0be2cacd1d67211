// dotNetMode: set once by _DotNET and never cleared. From then on the buffer parameter of the
// exports that take one arrives as a pointer to the buffer pointer, as .NET marshals a byte
// array passed by reference.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> dotNetMode;

// Reads a buffer parameter: under dotNetMode the argument points at the buffer pointer.
template <typename T>
T* BufferParameter(T* argument) {
  if (dotNetMode.load(std::memory_order_relaxed) == 0 || argument == nullptr) return argument;
  return *reinterpret_cast<T**>(argument);
}
