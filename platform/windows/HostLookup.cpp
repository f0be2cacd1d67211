/*
 * Resolves a name to its first IPv4 address; on failure the output is left unchanged.
 */
#include "platform/HostLookup.h"

#include <winsock2.h>

#include "platform/SocketStartup.h"

bool ResolveIPv4(const char* name, uint32_t& address) {
  EnsureSocketsStarted();
  const hostent* host = gethostbyname(name);
  if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list == nullptr ||
      host->h_addr_list[0] == nullptr) {
    return false;
  }
  u_long raw;
  memcpy(&raw, host->h_addr_list[0], sizeof raw);
  address = ntohl(raw);
  return true;
}
