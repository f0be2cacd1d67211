// The process-wide map from machine number to its DeviceContext, in ascending unsigned order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/DeviceContext.h"

class DeviceRegistry {
 public:
  // A new context for an unregistered number; null when the number is registered already (the
  // registered context is left untouched). Throws std::bad_alloc, with nothing added, when the
  // context cannot be allocated.
  DeviceContext* CreateDeviceContext(uint32_t machine);

  // The context registered under the number, or null.
  DeviceContext* FindDeviceContext(uint32_t machine);

  // Deletes the number's context and erases its entry; no link call. Nothing when unregistered.
  void RemoveDeviceContext(uint32_t machine);

  // Erases every entry, lowest number first, calling `close` on each context before deleting it.
  // Holds the registry lock for the whole loop.
  template <typename Close>
  void RemoveAll(Close close);

  // Deletes every context without any link call (at unload).
  void Clear();

 private:
  std::map<uint32_t, std::unique_ptr<DeviceContext>> contexts_;

  friend class DeviceRegistryTestAccess;
};

// The registry and its lock; both exist between load and unload.
DeviceRegistry& Registry();

#include "library/Application.h"

template <typename Close>
void DeviceRegistry::RemoveAll(Close close) {
  CriticalSectionLock lock(*registryLock);
  while (!contexts_.empty()) {
    auto first = contexts_.begin();
    close(*first->second);
    contexts_.erase(first);
  }
}
