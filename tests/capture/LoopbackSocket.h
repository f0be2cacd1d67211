// The test's side of UDP capture: a socket on a loopback address that sends datagrams to
// 127.0.0.1, or just holds a port.
#pragma once

#include <cstdint>
#include <vector>

class LoopbackSocket {
 public:
  // Binds to `address` (host byte order, 127.x.x.x) and `port` (0: any free port). With
  // `exclusive` no other socket may share the port.
  explicit LoopbackSocket(uint32_t address = 0x7F000001, uint16_t port = 0, bool exclusive = false);
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool ok() const { return handle_ != -1; }
  uint16_t port() const;
  // Sends one datagram to 127.0.0.1:port.
  bool SendTo(uint16_t port, const std::vector<uint8_t>& bytes) const;
  // Sends `count` datagrams to 127.0.0.1:port, in order, with as few calls as the system allows
  // (one sendmmsg on Linux): the number sent, which stops at the first that fails.
  size_t SendAll(uint16_t port, const std::vector<uint8_t>* datagrams, size_t count) const;

 private:
  intptr_t handle_ = -1;
};

// False where a datagram from a second loopback address (127.0.0.2) is reported as coming from
// 127.0.0.1, as under Wine.
bool ReportsSecondLoopbackSender();

// A UDP port that no socket holds at the moment of the call.
uint16_t FreeUdpPort();
