#include "platform/UdpSocket.h"

#include <winsock2.h>

#include "platform/FaultInjection.h"
#include "platform/SocketStartup.h"

namespace {
// A larger receive queue rides out a burst while the host's callback runs.
constexpr int kReceiveQueueBytes = 4 << 20;
}  // namespace

bool UdpSocket::Open(uint16_t port) {
  Close();
  EnsureSocketsStarted();
  if (FaultInjected(FaultSite::SocketOpen)) return false;
  // Not inheritable, as the serial port is: a child process that the host starts with handle
  // inheritance would otherwise hold the port bound after the stop. Systems before the flag
  // existed refuse it and get the plain socket, made not inheritable at once.
  SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  }
  const BOOL on = TRUE;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
      bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    closesocket(s);
    return false;
  }
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveQueueBytes),
             sizeof kReceiveQueueBytes);
  handle_ = static_cast<intptr_t>(s);
  return true;
}

void UdpSocket::Close() {
  if (handle_ == -1) return;
  closesocket(static_cast<SOCKET>(handle_));
  handle_ = -1;
}

size_t UdpSocket::ReceiveBatch(uint8_t* buffers, size_t capacity, size_t count, uint32_t timeoutMs,
                               UdpDatagram* datagrams) {
  if (handle_ == -1 || buffers == nullptr || datagrams == nullptr || count == 0) return 0;
  const SOCKET s = static_cast<SOCKET>(handle_);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval timeout{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
  if (select(0, &readable, nullptr, nullptr, &timeout) <= 0) return 0;
  sockaddr_in from{};
  int fromLength = sizeof from;
  // A datagram longer than the buffer fails with WSAEMSGSIZE and is discarded.
  const int n = recvfrom(s, reinterpret_cast<char*>(buffers), static_cast<int>(capacity), 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n == SOCKET_ERROR) {
    if (WSAGetLastError() != WSAEMSGSIZE) return 0;
    datagrams[0] = {-1, 0};
    return 1;
  }
  datagrams[0].length = n;
  datagrams[0].sender = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
  return 1;
}
