// Starting and stopping event capture.
#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "core/CaptureBusyFlag.h"
#include "core/ExportGuard.h"

ORVEX_API int32_t ORVEX_STDCALL _StartEventCapture(uint32_t mode, uint32_t a, uint32_t b,
                                                   EventCaptureCallback callback,
                                                   uint32_t userValue) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    CaptureBusyHold busy;
    // Another start, stop or preparation in progress makes this return 0 at once, the same result
    // as a failed start.
    if (!busy.held()) return 0;
    return BeginEventCapture(mode, a, b, callback, userValue);
  });
}

ORVEX_API void ORVEX_STDCALL _StopEventCapture(void) {
  Guarded([] {
    CaptureBusyHold busy;
    if (!busy.held()) return;
    // The flag stays held while this waits for the listener, so a start made meanwhile returns 0.
    EndEventCapture();
  });
}
