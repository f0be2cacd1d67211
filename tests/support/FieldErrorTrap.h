// Runs a call that may raise the library's field error and reports what it raised. On Windows a
// vectored handler records the structured exception and continues execution past the raise, so
// the call then returns; on Linux the C++ exception object is caught and the call does not return.
#pragma once

#include <cstdint>
#include <functional>

// The status code raised, or 0 when the call raised nothing.
uint32_t TrapFieldError(const std::function<void()>& call);

// True where a trapped call returns after the raise (Windows), false where the raise leaves it.
bool FieldErrorReturns();
