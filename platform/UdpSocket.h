// An IPv4 UDP socket that receives datagrams with a time-out.
#pragma once

#include <cstddef>
#include <cstdint>

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Creates the socket, allows broadcast on it and binds it to every local address and `port`
  // (host byte order). False, with nothing left open, when a step fails.
  bool Open(uint16_t port);
  void Close();

  // Waits at most timeoutMs for one datagram and receives it into buffer: its length, or -1 on a
  // time-out, an error, or a datagram longer than capacity (which is then discarded). sender gets
  // the sender's IPv4 address in network byte order.
  int32_t Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs, uint32_t* sender);

 private:
  intptr_t handle_ = -1;
};
