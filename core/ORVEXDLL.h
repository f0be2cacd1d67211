// The exported functions of ORVEXDLL, the host-side library for time-attendance and
// access-control terminals. Every export is stdcall on Windows; `long` of the Windows ABI is
// int32_t here on every target. Results are 1 for success and 0 for failure, with the reason in
// the machine number's last error (_GetLastError), unless said otherwise.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"
#include "platform/DeviceLink.h"
#include "platform/OleAutomation.h"
#include "platform/WideText.h"

#if defined(ORVEX_BUILDING_LIBRARY)
#define ORVEX_API extern "C" ORVEX_VISIBLE
#else
#define ORVEX_API extern "C"
#endif

// Connections and machine-level operations.
ORVEX_API int32_t ORVEX_STDCALL _SetMachineType(uint32_t machine, const WCHAR* brandText);
ORVEX_API void ORVEX_STDCALL _DotNET(void);
ORVEX_API int32_t ORVEX_STDCALL _ConnectSerial(uint32_t machine, uint32_t port, uint32_t baud);
ORVEX_API int32_t ORVEX_STDCALL _ConnectTcpip(uint32_t machine, BSTR* address, uint32_t port,
                                              uint32_t value);
ORVEX_API uint32_t ORVEX_STDCALL _ConnectP2p(BSTR* id, BSTR* address, uint32_t a, uint32_t b,
                                             uint32_t* out);
ORVEX_API int32_t ORVEX_STDCALL _PrepareP2p(BSTR* id, BSTR* address, uint32_t v1, uint32_t v2,
                                            uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6,
                                            uint32_t v7, uint32_t v8);
ORVEX_API void ORVEX_STDCALL _Disconnect(uint32_t machine);
ORVEX_API void ORVEX_STDCALL _DisconnectAll(void);
ORVEX_API int32_t ORVEX_STDCALL _GetLastError(uint32_t machine, uint32_t* code);
ORVEX_API int32_t ORVEX_STDCALL _GetMachineIP(const WCHAR* prefix, int32_t number, BSTR* text);
ORVEX_API uint32_t ORVEX_STDCALL _GetInternalFwVer(uint32_t machine);
// Forwards its arguments unchanged to the device-link library's LinkSetTranseiveCallback.
ORVEX_API int32_t ORVEX_STDCALL _SetTranseiveCallback(LinkTranseiveCallback callback,
                                                      uint32_t userValue);

// Logs.
// General log: reads all records, or only those after the terminal's read mark while readNewOnly
// is not 0 (stored for later reads); 1 also when there was nothing to read (last error 6).
ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData(uint32_t machine, uint32_t readNewOnly);
ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData(uint32_t machine);
// Family 8's extended general log; 0 with nothing changed for any other family.
ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData_Ext(uint32_t machine, uint32_t readNewOnly);
ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData_Ext(uint32_t machine);
// Hands out the next general-log record, decoded; 0 with last error 6 after the last one, 4 for
// a machine number other than the one read. A null output is skipped. Two names, one behaviour.
ORVEX_API int32_t ORVEX_STDCALL _GetGeneralLogData(uint32_t machine, int32_t* extraValue,
                                                   int32_t* enrollNumber, int32_t* enrollMachine,
                                                   int32_t* modeCode, int32_t* year, int32_t* month,
                                                   int32_t* day, int32_t* hour, int32_t* minute,
                                                   int32_t* second);
ORVEX_API int32_t ORVEX_STDCALL _GetAllGLogData(uint32_t machine, int32_t* extraValue,
                                                int32_t* enrollNumber, int32_t* enrollMachine,
                                                int32_t* modeCode, int32_t* year, int32_t* month,
                                                int32_t* day, int32_t* hour, int32_t* minute,
                                                int32_t* second);

// User data.

// Device management.

// Tagged-text fields, names and the general XML operation.

// Event capture.
// The host's event callback: its value and the frame's payload, followed by a 0 byte. It runs on
// the listener thread; the payload lies in the listener's buffer, which the next frame
// overwrites.
typedef void(ORVEX_STDCALL* EventCaptureCallback)(uint32_t userValue, const uint8_t* payload);
// Starts capture in mode 0 (UDP: a the sender's IPv4 address in host byte order or 0 for any,
// b the port) or mode 1 (serial: a the COM port, b the baud rate or 0 for 115200). 1 when the
// listener runs.
ORVEX_API int32_t ORVEX_STDCALL _StartEventCapture(uint32_t mode, uint32_t a, uint32_t b,
                                                   EventCaptureCallback callback,
                                                   uint32_t userValue);
ORVEX_API void ORVEX_STDCALL _StopEventCapture(void);
