// _SetTranseiveCallback hands its arguments unchanged to the device-link library.
#include "ORVEXDLL.h"

ORVEX_API int32_t ORVEX_STDCALL _SetTranseiveCallback(LinkTranseiveCallback callback,
                                                      uint32_t userValue) {
  return LinkSetTranseiveCallback(callback, userValue);
}
