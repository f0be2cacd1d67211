// Connecting and disconnecting terminals.
#include "capture/CaptureBusyFlag.h"
#include "capture/EventCapture.h"
#include "core/Connection.h"
#include "core/DeviceRegistry.h"
#include "core/ExportGuard.h"
#include "core/FamilyProbe.h"
#include "ORVEXDLL.h"
#include "library/Application.h"
#include "platform/DeviceLink.h"

ORVEX_API int32_t ORVEX_STDCALL _ConnectSerial(uint32_t machine, uint32_t port, uint32_t baud) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    if (eventCaptureState.captureRunning.load() != 0 && eventCaptureState.captureMode == 1 &&
        eventCaptureState.serialPort == port) {
      return 0;
    }
    DeviceContext* context = Registry().CreateDeviceContext(machine);
    if (context == nullptr) return 0;
    const int32_t r = OpenSerialLink(*context, machine, port, baud);
    if (r == 0) {
      // A link that opened but whose probe failed (lastError 2 or 3; a link that did not open
      // leaves 5) is closed, so that the port is not left held.
      if (context->lastError != kErrorRefused) {
        LinkSelectMachine(machine);
        LinkClose();
      }
      Registry().RemoveDeviceContext(machine);
    }
    return r;
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ConnectTcpip(uint32_t machine, BSTR* address, uint32_t port,
                                              uint32_t value) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    if (address == nullptr) return 0;
    DeviceContext* context = Registry().CreateDeviceContext(machine);
    if (context == nullptr) return 0;
    const int32_t r = OpenTcpLink(*context, machine, ParseAddressText(*address), port, value);
    if (r == 0) Registry().RemoveDeviceContext(machine);
    return r;
  });
}

ORVEX_API uint32_t ORVEX_STDCALL _ConnectP2p(BSTR* id, BSTR* address, uint32_t a, uint32_t b,
                                             uint32_t* out) {
  return Guarded<uint32_t>(0, [&]() -> uint32_t {
    // The out value is written on every way out, so the host never reads an unwritten one.
    if (out != nullptr) *out = 0;
    if (id == nullptr || address == nullptr) return 0;
    const uint64_t deviceId = ParseDeviceId(*id);
    const uint32_t ip = ParseAddressText(*address);
    uint32_t assigned = 0;
    const uint32_t machine = LinkOpenP2p(ip, a, b, static_cast<uint32_t>(deviceId),
                                         static_cast<uint32_t>(deviceId >> 32), &assigned);
    if (out != nullptr) *out = assigned;
    if (machine == 0) return 0;
    DeviceContext* context = nullptr;
    try {
      context = Registry().CreateDeviceContext(machine);
    } catch (...) {
      context = nullptr;
    }
    LinkSelectMachine(machine);
    if (context == nullptr) {
      LinkClose();
      return 0;
    }
    context->connectedMachine = machine;
    context->lastError = kErrorNone;
    ProbeDeviceType(*context);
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
    const uint32_t ip = ParseAddressText(*address);
    return LinkPrepareP2p(ip, v1, static_cast<uint32_t>(deviceId),
                          static_cast<uint32_t>(deviceId >> 32), v2, v3, v4, v5, v6, v7, v8);
  });
}

ORVEX_API void ORVEX_STDCALL _Disconnect(uint32_t machine) {
  Guarded([&] {
    DeviceContext* context = Registry().FindDeviceContext(machine);
    if (context == nullptr) return;
    context->connectedMachine = 0;
    context->lastError = kErrorNone;
    LinkSelectMachine(machine);
    LinkClose();
    Registry().RemoveDeviceContext(machine);
  });
}

ORVEX_API void ORVEX_STDCALL _DisconnectAll(void) {
  Guarded([] {
    Registry().RemoveAll([](DeviceContext& context) {
      const uint32_t machine = context.connectedMachine;
      context.connectedMachine = 0;
      context.lastError = kErrorNone;
      LinkSelectMachine(machine);
      LinkClose();
    });
  });
}
