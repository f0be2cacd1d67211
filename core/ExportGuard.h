// The frame of every export. No C++ exception leaves an export: hosts built by another compiler
// cannot catch one. An allocation or array call that fails ends the export with its failure
// result. The one exception is the field error of the Linux build, which a host catches on
// purpose: it passes.
//
// An export that takes a machine number is a thin wrapper:
//
//   return WithContext(machine, [&](DeviceContext& context) { return Operation(context, ...); });
//
// An unregistered number (or no registry: the library is not loaded) gives the failure result
// with nothing stored and no link call; otherwise the body runs with the context held, so that
// a disconnect on another thread cannot delete it underneath. A record fetch uses
// WithContextLocked instead.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "core/DeviceRegistry.h"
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

// Runs `body` on the number's context; `failure` for an unregistered number or a failure.
template <typename Result, typename Body>
Result WithContext(uint32_t machine, Result failure, Body&& body) {
  return Guarded<Result>(failure, [&]() -> Result {
    const ContextRef context = FindRegisteredContext(machine);
    if (!context) return failure;
    return std::forward<Body>(body)(*context);
  });
}

// The usual case: the failure result is 0.
template <typename Body>
int32_t WithContext(uint32_t machine, Body&& body) {
  return WithContext<int32_t>(machine, 0, std::forward<Body>(body));
}

// The frame of the record fetches, which hold the exchange lock for their whole run anyway: the
// number is looked up under it, with neither the registry's lock nor a reference of its own (no
// disconnect can take the context away while the lock is held). `body(lock, context)`; 0 for an
// unregistered number.
template <typename Body>
int32_t WithContextLocked(uint32_t machine, Body&& body) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    DeviceRegistry* registry = Registry();
    if (registry == nullptr) return 0;
    const ExchangeLock lock;
    DeviceContext* context = registry->FindDeviceContext(lock, machine);
    if (context == nullptr) return 0;
    return std::forward<Body>(body)(lock, *context);
  });
}
