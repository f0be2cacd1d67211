// No C++ exception leaves an export: hosts built by another compiler cannot catch one. An
// allocation or array call that fails ends the export with its failure result. The one
// exception is the field error of the Linux build, which a host catches on purpose: it passes.
#pragma once

#include <new>
#include <utility>

#include "platform/CallingConvention.h"
#include "platform/FieldError.h"

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const XMLFieldException&) {
    throw;
  } catch (...) {
    return failure;
  }
}

template <typename Body>
void Guarded(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const XMLFieldException&) {
    throw;
  } catch (...) {
  }
}
