// Opening a terminal's link: serial line, TCP/IP or peer-to-peer. Each runs as one exchange:
// lastError 5, the number selected, any link it still has closed, the new link opened and, once
// it is open, lastError 0 and the probe.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"
#include "platform/OleAutomation.h"

// What a connect did: whether the link opened, and the probe's result once it had.
struct LinkOpening {
  bool opened = false;
  int32_t probe = 0;  // non-zero when the probe's reply came
};

// Closes any link the number still has, opens the serial link (port 0: the port-zero link) and
// probes, inside the exchange lock that the caller holds.
LinkOpening OpenSerialLink(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                           uint32_t port, uint32_t baud);

// Closes any link the number still has, opens the TCP link and probes (a failed probe keeps the
// link), inside the exchange lock that the caller holds. The result of LinkOpenTcp.
int32_t OpenTcpLink(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                    uint32_t address, uint32_t port, uint32_t value);

// Selects the number and closes its link (a disconnect, or a serial connect whose probe failed),
// inside the exchange lock that the caller holds.
void CloseLink(const ExchangeLock& held, uint32_t machine);

// A BSTR address text, converted with the thread's code page: true, with the address (first
// group in the top byte), when it is four decimal groups of 0 to 255 separated by dots, spaces
// around it allowed. Any other text (an empty or null one included) is refused: a typo such as
// 10.0.0.300 must not reach another host.
bool ParseAddressText(BSTR text, uint32_t& address);

// A BSTR device id parsed as hexadecimal the way the C library's unsigned 64-bit conversion
// does: leading white space, an optional sign and 0x prefix; the parse stops at the first
// non-digit and a value beyond 64 bits gives all ones. A null BSTR reads as 0.
uint64_t ParseDeviceId(BSTR text);
