// Opening a terminal's link: serial line, TCP/IP or peer-to-peer.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"

// Closes any link the number still has, opens the serial link (port 0: the port-zero link) and
// probes. The probe's result, or 0 when the link did not open.
int32_t OpenSerialLink(DeviceContext& context, uint32_t machine, uint32_t port, uint32_t baud);

// Closes any link the number still has, opens the TCP link and probes (a failed probe keeps the
// link). The result of LinkOpenTcp.
int32_t OpenTcpLink(DeviceContext& context, uint32_t machine, uint32_t address, uint32_t port,
                    uint32_t value);

// A BSTR address text, converted with the thread's code page and parsed as dotted IPv4. A null
// BSTR reads as empty text (0).
uint32_t ParseAddressText(BSTR text);

// A BSTR device id parsed as hexadecimal the way the C library's unsigned 64-bit conversion
// does: leading white space, an optional sign and 0x prefix; the parse stops at the first
// non-digit and a value beyond 64 bits gives all ones. A null BSTR reads as 0.
uint64_t ParseDeviceId(BSTR text);
