// _SetTranseiveCallback hands its arguments unchanged to the device-link library.
#include "ORVEXDLL.h"
#include "platform/DeviceLink.h"

ORVEX_API int32_t ORVEX_STDCALL _SetTranseiveCallback(TranseiveCallback callback,
                                                      uint32_t userValue) {
  return LinkSetTranseiveCallback(callback, userValue);
}
