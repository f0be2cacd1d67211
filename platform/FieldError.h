// The field error of the tagged-text field exports: the one error that the library raises on
// purpose, with the status code 0x84440001, when a field that a host reads is missing or
// malformed. How a host catches it is described with the exports in core/ORVEXDLL.h.
#pragma once

#include <cstdint>

// The status code of the field error.
inline constexpr uint32_t kXMLFieldError = 0x84440001u;

// What the Linux build throws, by value: a host catches `const XMLFieldException&` and finds the
// status code in `m_sc`. The Windows build raises a structured exception instead and never
// throws this.
struct XMLFieldException {
  int32_t m_sc;
};

#if defined(ORVEX_BUILDING_LIBRARY)
// Raises the field error. On Windows a host's handler may continue execution, and then this
// returns: the caller must return its failure value. Raise it where no object that owns memory
// is alive in the library's frames, since a structured unwind runs no destructor there.
void RaiseFieldError();
#endif
