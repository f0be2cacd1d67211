// The process-wide map from machine number to its DeviceContext, in ascending unsigned order,
// with the lock that guards it.
//
// A context in use is never deleted: a lookup hands out shared ownership, which the export holds
// until it returns. Removing a number takes it out of the map at once; its context goes when the
// last export that holds it is done.
//
// The map changes only under the exchange lock as well as its own lock. So a reader may hold
// either: the exports look a number up under the registry's lock and hold the context they get;
// a record fetch, which holds the exchange lock anyway, looks it up under that lock alone and
// uses the context without a reference of its own, since nothing can take it out of the map
// (and so delete it) before the fetch gives the lock back. Lock order: the exchange lock before
// the registry's own, never the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"

using ContextRef = std::shared_ptr<DeviceContext>;

class DeviceRegistry {
 public:
  // A new context for an unregistered number; null when the number is registered already (the
  // registered context is left untouched). Throws std::bad_alloc, with nothing added, when the
  // context cannot be allocated.
  ContextRef CreateDeviceContext(const ExchangeLock& held, uint32_t machine);

  // The context registered under the number, or null.
  ContextRef FindDeviceContext(uint32_t machine) const;

  // The same for a caller that holds the exchange lock: the context stays registered, and
  // alive, until the caller gives the lock back. Repeated lookups of one number cost a compare.
  DeviceContext* FindDeviceContext(const ExchangeLock& held, uint32_t machine) {
    if (lastContext_ != nullptr && lastMachine_ == machine) return lastContext_;
    return FindAndRemember(held, machine);
  }

  // Takes the number out of the map and hands back its context (null when unregistered); no
  // link call. The context is deleted once nobody holds it.
  ContextRef RemoveDeviceContext(const ExchangeLock& held, uint32_t machine);

  // Takes every entry out, lowest number first, calling `close` on each context. Holds the
  // registry lock for the whole loop.
  template <typename Close>
  void RemoveAll(const ExchangeLock& held, Close close);

  // Forgets every entry without any link call (at unload, and between tests).
  void Clear();

  // The same changes for a caller that holds no exchange lock (tests, benchmarks): each takes it.
  ContextRef CreateDeviceContext(uint32_t machine);
  ContextRef RemoveDeviceContext(uint32_t machine);

 private:
  // The lookup in the map, and the number and context remembered; out of line, so that the
  // repeated lookup of a fetch costs no saved registers.
  [[gnu::noinline]] DeviceContext* FindAndRemember(const ExchangeLock& held, uint32_t machine);
  mutable std::mutex lock_;
  std::map<uint32_t, ContextRef> contexts_;
  // The last number that a lookup under the exchange lock found, and its context; used and
  // changed only under the exchange lock.
  uint32_t lastMachine_ = 0;
  DeviceContext* lastContext_ = nullptr;
};

// The registry exists from load to unload; outside that (or after a load that failed) there is
// none and every export that needs one fails.
DeviceRegistry* Registry();
bool CreateRegistry();
void DestroyRegistry();

// The context registered under the number, or null (also when there is no registry).
ContextRef FindRegisteredContext(uint32_t machine);

template <typename Close>
void DeviceRegistry::RemoveAll(const ExchangeLock&, Close close) {
  std::lock_guard<std::mutex> lock(lock_);
  lastContext_ = nullptr;
  while (!contexts_.empty()) {
    auto first = contexts_.begin();
    const ContextRef context = first->second;
    contexts_.erase(first);
    close(*context);
  }
}
