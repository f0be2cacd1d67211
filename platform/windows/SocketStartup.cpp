/*
 * Starts Winsock 2.2 on the first call; concurrent callers wait for it.
 */
#include "platform/SocketStartup.h"

#include <winsock2.h>

#include <mutex>

void EnsureSocketsStarted() {
  static std::once_flag started;
  std::call_once(started, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}
