// The process-wide map from machine number to its DeviceContext, in ascending unsigned order,
// with the lock that guards it.
//
// A context in use is never deleted: a lookup hands out shared ownership, which the export holds
// until it returns. Removing a number takes it out of the map at once; its context goes when the
// last export that holds it is done. Lock order: the exchange lock (when one is taken) before
// the registry's own, never the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/DeviceContext.h"

using ContextRef = std::shared_ptr<DeviceContext>;

class DeviceRegistry {
 public:
  // A new context for an unregistered number; null when the number is registered already (the
  // registered context is left untouched). Throws std::bad_alloc, with nothing added, when the
  // context cannot be allocated.
  ContextRef CreateDeviceContext(uint32_t machine);

  // The context registered under the number, or null.
  ContextRef FindDeviceContext(uint32_t machine) const;

  // Takes the number out of the map and hands back its context (null when unregistered); no
  // link call. The context is deleted once nobody holds it.
  ContextRef RemoveDeviceContext(uint32_t machine);

  // Takes every entry out, lowest number first, calling `close` on each context. Holds the
  // registry lock for the whole loop; the caller holds the exchange lock for the link calls.
  template <typename Close>
  void RemoveAll(Close close);

  // Forgets every entry without any link call (at unload).
  void Clear();

 private:
  mutable std::mutex lock_;
  std::map<uint32_t, ContextRef> contexts_;
};

// The registry exists from load to unload; outside that (or after a load that failed) there is
// none and every export that needs one fails.
DeviceRegistry* Registry();
bool CreateRegistry();
void DestroyRegistry();

// The context registered under the number, or null (also when there is no registry).
ContextRef FindRegisteredContext(uint32_t machine);

template <typename Close>
void DeviceRegistry::RemoveAll(Close close) {
  std::lock_guard<std::mutex> lock(lock_);
  while (!contexts_.empty()) {
    auto first = contexts_.begin();
    const ContextRef context = first->second;
    contexts_.erase(first);
    close(*context);
  }
}
