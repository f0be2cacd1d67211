/*
 * The Winsock counterpart of the loopback sender: it binds a UDP socket, optionally for exclusive
 * use, and sends datagrams to 127.0.0.1. As on Linux, the handle stays -1 until the bind has
 * worked. Batches go out one datagram per call, and a check for Wine tells tests whether sender
 * addresses can be relied on.
 */
#include <windows.h>

#include <winsock2.h>

#include "platform/SocketStartup.h"
#include "tests/capture/LoopbackSocket.h"

LoopbackSocket::LoopbackSocket(uint32_t address, uint16_t port, bool exclusive) {
  // Started here too: some of the tests load the library instead of linking it.
  EnsureSocketsStarted();
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return;
  if (exclusive) {
    const BOOL on = TRUE;
    // Has to be set before bind, as Winsock applies it when the port is claimed.
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(address);
  local.sin_port = htons(port);
  if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    closesocket(s);
    return;
  }
  // INVALID_SOCKET was ruled out above, so a stored handle cannot be mistaken for the -1 that
  // means no socket.
  handle_ = static_cast<intptr_t>(s);
}

LoopbackSocket::~LoopbackSocket() {
  if (handle_ != -1) closesocket(static_cast<SOCKET>(handle_));
}

uint16_t LoopbackSocket::port() const {
  sockaddr_in local{};
  int length = sizeof local;
  if (handle_ == -1 ||
      getsockname(static_cast<SOCKET>(handle_), reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return 0;
  return ntohs(local.sin_port);
}

bool LoopbackSocket::SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  const int n =
      sendto(static_cast<SOCKET>(handle_), reinterpret_cast<const char*>(bytes.data()),
             static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  // A failed send returns SOCKET_ERROR, which is -1 and so matches no datagram size, not even an
  // empty one.
  return n == static_cast<int>(bytes.size());
}

size_t LoopbackSocket::SendAll(uint16_t port, const std::vector<uint8_t>* datagrams,
                               size_t count) const {
  size_t sent = 0;
  // The count is tested first, so datagrams[count] is never touched; on a failure `sent` is the
  // index of the datagram that failed.
  while (sent < count && SendTo(port, datagrams[sent]))
    ++sent;
  return sent;
}

uint16_t FreeUdpPort() {
  LoopbackSocket probe(INADDR_ANY);
  return probe.port();
}

bool ReportsSecondLoopbackSender() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and the one in Windows does not, so finding it means
  // running under Wine.
  return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
}
