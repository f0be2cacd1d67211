// The device-link library, which carries every exchange with the terminals and owns the framing
// on the wire. Imported by ordinal on Windows, at the ordinals of platform/windows/RAVELCOM.def.
// Where a result is tested, non-zero means success; time-outs are in milliseconds.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"

#if defined(ORVEX_LINK_IMPLEMENTATION)
#define ORVEX_LINK_API ORVEX_VISIBLE
#else
#define ORVEX_LINK_API
#endif

extern "C" {

// Called as a block moves: the callback that a host hands to _SetTranseiveCallback.
typedef TranseiveCallback LinkTranseiveCallback;

ORVEX_LINK_API int32_t ORVEX_STDCALL LinkOpenSerial(uint32_t port, uint32_t baud);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkOpenPortZero(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                      int32_t);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkOpenTcp(uint32_t address, uint32_t port, uint32_t value,
                                                 uint32_t, uint32_t);
ORVEX_LINK_API uint32_t ORVEX_STDCALL LinkOpenP2p(uint32_t address, uint32_t a, uint32_t b,
                                                  uint32_t idLow, uint32_t idHigh, uint32_t* out);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkSelectMachine(uint32_t machine);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkSendCommand(uint32_t code, uint32_t p1, uint32_t p2,
                                                     uint32_t timeoutMs);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkReceiveReply(uint32_t* status, uint32_t* value,
                                                      uint32_t timeoutMs);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkSendData(const void* data, uint32_t length);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkReceiveData(void* data, uint32_t length,
                                                     uint32_t timeoutMs);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkSendBulk(const void* data, uint32_t length);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkReceiveBulk(void* data, uint32_t length,
                                                     uint32_t timeoutMs);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkPowerOnAll(void);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkClose(void);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkPrepareP2p(uint32_t address, uint32_t v1, uint32_t idLow,
                                                    uint32_t idHigh, uint32_t v2, uint32_t v3,
                                                    uint32_t v4, uint32_t v5, uint32_t v6,
                                                    uint32_t v7, uint32_t v8);
ORVEX_LINK_API int32_t ORVEX_STDCALL LinkSetTranseiveCallback(LinkTranseiveCallback callback,
                                                              uint32_t userValue);
}
