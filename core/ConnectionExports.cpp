// Connecting and disconnecting terminals.
#include "ORVEXDLL.h"
#include "core/CaptureBusyFlag.h"
#include "core/CapturedSerialPort.h"
#include "core/CommandExchange.h"
#include "core/Connection.h"
#include "core/DeviceRegistry.h"
#include "core/ExchangeLock.h"
#include "core/ExportGuard.h"
#include "core/FamilyProbe.h"
#include "platform/DeviceLink.h"

namespace {

// Takes the number out of the registry and closes its link, under the exchange lock: a connect
// of the same number on another thread then opens its new link only after this close.
void DisconnectMachine(DeviceRegistry& registry, uint32_t machine) {
  ExchangeLock lock;
  const ContextRef context = registry.RemoveDeviceContext(lock, machine);
  if (!context) return;
  context->connectedMachine = 0;
  context->Succeeded();
  CloseLink(lock, machine);
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _ConnectSerial(uint32_t machine, uint32_t port, uint32_t baud) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    DeviceRegistry* registry = Registry();
    if (registry == nullptr || IsSerialPortCaptured(port)) return 0;
    ExchangeLock lock;
    const ContextRef context = registry->CreateDeviceContext(lock, machine);
    if (!context) return 0;
    const LinkOpening link = OpenSerialLink(lock, *context, machine, port, baud);
    if (link.probe == 0) {
      // A link that opened but whose probe failed is closed, so that the port is not left held.
      if (link.opened) CloseLink(lock, machine);
      registry->RemoveDeviceContext(lock, machine);
    }
    return link.probe;
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ConnectTcpip(uint32_t machine, BSTR* address, uint32_t port,
                                              uint32_t value) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    DeviceRegistry* registry = Registry();
    if (registry == nullptr || address == nullptr) return 0;
    ExchangeLock lock;
    const ContextRef context = registry->CreateDeviceContext(lock, machine);
    if (!context) return 0;
    uint32_t ip = 0;
    if (!ParseAddressText(*address, ip)) {
      context->RejectArgument();
      registry->RemoveDeviceContext(lock, machine);
      return 0;
    }
    const int32_t r = OpenTcpLink(lock, *context, machine, ip, port, value);
    if (r == 0) registry->RemoveDeviceContext(lock, machine);
    return r;
  });
}

ORVEX_API uint32_t ORVEX_STDCALL _ConnectP2p(BSTR* id, BSTR* address, uint32_t a, uint32_t b,
                                             uint32_t* out) {
  return Guarded<uint32_t>(0, [&]() -> uint32_t {
    // The out value is written on every way out, so the host never reads an unwritten one.
    if (out != nullptr) *out = 0;
    DeviceRegistry* registry = Registry();
    if (registry == nullptr || id == nullptr || address == nullptr) return 0;
    const uint64_t deviceId = ParseDeviceId(*id);
    uint32_t ip = 0;
    if (!ParseAddressText(*address, ip)) return 0;
    // The link library picks the number: the lock is held from the open, which selects it, to
    // the end of the probe.
    ExchangeLock lock;
    uint32_t assigned = 0;
    const uint32_t machine = LinkOpenP2p(ip, a, b, static_cast<uint32_t>(deviceId),
                                         static_cast<uint32_t>(deviceId >> 32), &assigned);
    if (out != nullptr) *out = assigned;
    if (machine == 0) return 0;
    ContextRef context;
    try {
      context = registry->CreateDeviceContext(lock, machine);
    } catch (...) {
      context = nullptr;
    }
    if (!context) {
      CloseLink(lock, machine);
      return 0;
    }
    Exchange exchange(lock, *context, machine);
    context->connectedMachine = machine;
    exchange.Succeed();
    ProbeDeviceType(exchange);
    return machine;
  });
}

ORVEX_API int32_t ORVEX_STDCALL _PrepareP2p(BSTR* id, BSTR* address, uint32_t v1, uint32_t v2,
                                            uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6,
                                            uint32_t v7, uint32_t v8) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    CaptureBusyHold busy;
    if (!busy.held()) return 0;
    if (id == nullptr || address == nullptr) return 0;
    const uint64_t deviceId = ParseDeviceId(*id);
    uint32_t ip = 0;
    if (!ParseAddressText(*address, ip)) return 0;
    return LinkPrepareP2p(ip, v1, static_cast<uint32_t>(deviceId),
                          static_cast<uint32_t>(deviceId >> 32), v2, v3, v4, v5, v6, v7, v8);
  });
}

ORVEX_API void ORVEX_STDCALL _Disconnect(uint32_t machine) {
  Guarded([&] {
    DeviceRegistry* registry = Registry();
    if (registry != nullptr) DisconnectMachine(*registry, machine);
  });
}

ORVEX_API void ORVEX_STDCALL _DisconnectAll(void) {
  Guarded([] {
    DeviceRegistry* registry = Registry();
    if (registry == nullptr) return;
    ExchangeLock lock;
    registry->RemoveAll(lock, [&lock](DeviceContext& context) {
      const uint32_t machine = context.connectedMachine;
      context.connectedMachine = 0;
      context.Succeeded();
      CloseLink(lock, machine);
    });
  });
}
