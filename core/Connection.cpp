/*
 * Opens and closes links for machine numbers and parses the address and device id texts a connect
 * receives. Both open functions let the Exchange select the number before they close the old link,
 * because LinkClose takes no number and relies on that selection. The context is marked connected
 * only after the open succeeds.
 */
#include "core/Connection.h"

#include <string>

#include "core/CommandExchange.h"
#include "core/FamilyProbe.h"
#include "core/TextConversions.h"
#include "platform/CodePages.h"
#include "platform/DeviceLink.h"

LinkOpening OpenSerialLink(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                           uint32_t port, uint32_t baud) {
  Exchange exchange(held, context, machine);
  LinkClose();  // any link the number still has
  const int32_t opened =
      port != 0 ? LinkOpenSerial(port, baud) : LinkOpenPortZero(-1, 1, 0, 1, 0, 0);
  if (opened == 0) return {};
  context.connectedMachine = machine;
  // Stored before the probe, so the open counts as a success whatever the probe then finds.
  exchange.Succeed();
  return {true, ProbeDeviceType(exchange)};
}

int32_t OpenTcpLink(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                    uint32_t address, uint32_t port, uint32_t value) {
  Exchange exchange(held, context, machine);
  LinkClose();  // any link the number still has
  const int32_t opened = LinkOpenTcp(address, port, value, 1, 0);
  if (opened == 0) return 0;
  context.connectedMachine = machine;
  exchange.Succeed();
  ProbeDeviceType(exchange);
  return opened;
}

void CloseLink(const ExchangeLock&, uint32_t machine) {
  LinkSelectMachine(machine);
  LinkClose();
}

bool ParseAddressText(BSTR text, uint32_t& address) {
  std::string ansi;
  if (!WideToAnsi(CodePage::Thread, text, WideLength(text), ansi)) return false;
  return ParseDottedAddress(ansi.c_str(), address);
}

uint64_t ParseDeviceId(BSTR text) {
  if (text == nullptr) return 0;
  const WCHAR* p = text;
  while (IsWideSpace(*p))
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  auto digit = [](WCHAR c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The prefix is skipped only when a hex digit follows: "0x1F" gives 31, while "0xg" stops at the
  // x and gives 0.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit(p[2]) >= 0) p += 2;
  uint64_t value = 0;
  bool overflow = false;
  for (int d; (d = digit(*p)) >= 0; ++p) {
    // A value above 0x0FFFFFFFFFFFFFFF would lose its top digit in the shift, as happens at the
    // 17th digit of "10000000000000000".
    if (value > (UINT64_MAX >> 4)) overflow = true;
    value = (value << 4) | static_cast<uint64_t>(d);
  }
  if (overflow) return UINT64_MAX;
  // Negation wraps modulo 2^64, so "-1" gives 0xFFFFFFFFFFFFFFFF; an overflow has already
  // returned, whatever its sign.
  return negative ? 0 - value : value;
}
