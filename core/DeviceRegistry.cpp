/*
 * Keeps the contexts by machine number and publishes the one registry through an atomic pointer.
 * Changes to the map take the exchange lock and then the registry's own; the overloads without a
 * lock argument take the first and call the others. A remembered last lookup spares repeated
 * fetches the map search, so code that removes entries must also reset it.
 */
#include "core/DeviceRegistry.h"

#include <atomic>
#include <new>

#include "platform/FaultInjection.h"

namespace {
std::atomic<DeviceRegistry*> theRegistry{nullptr};
}  // namespace

ContextRef DeviceRegistry::CreateDeviceContext(const ExchangeLock&, uint32_t machine) {
  std::lock_guard<std::mutex> lock(lock_);
  if (contexts_.count(machine) != 0) return nullptr;
  if (FaultInjected(FaultSite::ContextAllocation)) throw std::bad_alloc();
  auto context = std::make_shared<DeviceContext>(machine);
  contexts_.emplace(machine, context);
  return context;
}

ContextRef DeviceRegistry::FindDeviceContext(uint32_t machine) const {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = contexts_.find(machine);
  return found == contexts_.end() ? nullptr : found->second;
}

// A miss leaves the remembered pair alone, so a failed lookup does not cost the previous number
// its shortcut.
DeviceContext* DeviceRegistry::FindAndRemember(const ExchangeLock&, uint32_t machine) {
  auto found = contexts_.find(machine);
  if (found == contexts_.end()) return nullptr;
  lastMachine_ = machine;
  lastContext_ = found->second.get();
  return lastContext_;
}

ContextRef DeviceRegistry::RemoveDeviceContext(const ExchangeLock&, uint32_t machine) {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = contexts_.find(machine);
  if (found == contexts_.end()) return nullptr;
  // Without this reset, the next fetch for the number would still get the removed context, which
  // may be deleted by then.
  if (lastContext_ == found->second.get()) lastContext_ = nullptr;
  ContextRef context = std::move(found->second);
  contexts_.erase(found);
  return context;
}

void DeviceRegistry::Clear() {
  ExchangeLock held;
  // Declared before the registry lock, so it is destroyed after that lock is released: contexts
  // that nobody else holds are deleted with only the exchange lock held.
  std::map<uint32_t, ContextRef> gone;
  std::lock_guard<std::mutex> lock(lock_);
  lastContext_ = nullptr;
  gone.swap(contexts_);
}

ContextRef DeviceRegistry::CreateDeviceContext(uint32_t machine) {
  ExchangeLock held;
  return CreateDeviceContext(held, machine);
}

ContextRef DeviceRegistry::RemoveDeviceContext(uint32_t machine) {
  ExchangeLock held;
  return RemoveDeviceContext(held, machine);
}

DeviceRegistry* Registry() {
  return theRegistry.load(std::memory_order_acquire);
}

bool CreateRegistry() {
  if (Registry() != nullptr) return true;
  auto* registry = new (std::nothrow) DeviceRegistry;
  if (registry == nullptr) return false;
  // The release store pairs with the acquire load in Registry(), so a thread that sees the pointer
  // also sees the finished object.
  theRegistry.store(registry, std::memory_order_release);
  return true;
}

void DestroyRegistry() {
  // Unpublished first, so later calls of Registry() get null while the entries are being dropped.
  DeviceRegistry* registry = theRegistry.exchange(nullptr);
  if (registry == nullptr) return;
  registry->Clear();
  delete registry;
}

ContextRef FindRegisteredContext(uint32_t machine) {
  DeviceRegistry* registry = Registry();
  return registry == nullptr ? nullptr : registry->FindDeviceContext(machine);
}
