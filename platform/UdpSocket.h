// An IPv4 UDP socket that receives datagrams in batches, with a time-out.
#pragma once

#include <cstddef>
#include <cstdint>

// The most datagrams one ReceiveBatch takes.
constexpr size_t kUdpBatchMax = 64;

// One received datagram: its length, or -1 for one longer than the capacity (which is
// discarded), and its sender's IPv4 address in network byte order.
struct UdpDatagram {
  int32_t length;
  uint32_t sender;
};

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

  // Receives the datagrams that are queued, in the order they came, at most `count` (up to
  // kUdpBatchMax), each into its own `capacity` bytes of `buffers`; waits at most timeoutMs for
  // the first when none is queued. The number received, 0 on a time-out or an error. Linux takes
  // a batch in one call; elsewhere a call receives one datagram.
  size_t ReceiveBatch(uint8_t* buffers, size_t capacity, size_t count, uint32_t timeoutMs,
                      UdpDatagram* datagrams);

 private:
  intptr_t handle_ = -1;
};
