#include "tests/standins/LoopbackTerminal.h"

#include "standins/channel/LinkChannel.h"

uint16_t UnusedLoopbackPort() {
  std::unique_ptr<LinkListener> listener = ListenTcpLoopback(0);
  return listener ? listener->Port() : 0;
}
