#include "core/DeviceRegistry.h"

#include "library/Application.h"

DeviceContext* DeviceRegistry::CreateDeviceContext(uint32_t machine) {
  CriticalSectionLock lock(*registryLock);
  auto found = contexts_.find(machine);
  if (found != contexts_.end()) return nullptr;
  auto context = std::make_unique<DeviceContext>(machine);
  DeviceContext* result = context.get();
  contexts_.emplace(machine, std::move(context));
  return result;
}

DeviceContext* DeviceRegistry::FindDeviceContext(uint32_t machine) {
  CriticalSectionLock lock(*registryLock);
  auto found = contexts_.find(machine);
  return found == contexts_.end() ? nullptr : found->second.get();
}

void DeviceRegistry::RemoveDeviceContext(uint32_t machine) {
  CriticalSectionLock lock(*registryLock);
  contexts_.erase(machine);
}

void DeviceRegistry::Clear() {
  contexts_.clear();
}
