// No C++ exception leaves an export: hosts built by another compiler cannot catch one. An
// allocation or array call that fails ends the export with its failure result.
#pragma once

#include <new>
#include <utility>

#include "platform/CallingConvention.h"

// Marks a function of the library's export table.
#define ORVEX_EXPORT extern "C" ORVEX_VISIBLE

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failure;
  }
}

template <typename Body>
void Guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}
