// A byte stream to one terminal or host: a TCP connection or a serial line. Used by the
// device-link stand-in and the terminal simulator; every wait is bounded by a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using LinkClock = std::chrono::steady_clock;
using LinkDeadline = LinkClock::time_point;

inline LinkDeadline DeadlineAfter(uint32_t milliseconds) {
  return LinkClock::now() + std::chrono::milliseconds(milliseconds);
}

class LinkChannel {
 public:
  virtual ~LinkChannel() = default;
  // Writes all `length` bytes before the deadline; false when the peer is gone or time ran out.
  virtual bool SendAll(const void* data, size_t length, LinkDeadline deadline) = 0;
  // Reads exactly `length` bytes before the deadline; false when the peer is gone or time ran
  // out (some of the bytes may then have been written).
  virtual bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) = 0;
  // True when the peer has closed its end (or the line failed), without consuming any byte.
  virtual bool PeerClosed() = 0;
  // Makes every later wait of this channel, and one in progress on another thread, end at once.
  virtual void Shutdown() = 0;
  // The size in which a sender cuts long blocks on this channel: large on a fast stream, small
  // on a slow line so that progress is reported often.
  virtual uint32_t ChunkSize() const { return 1u << 20; }
  // The socket under the channel, for a wait on many channels at once (the simulator's idle
  // connections); -1 for a channel that has none.
  virtual intptr_t PollHandle() const { return -1; }
};

// Connects to an IPv4 address (first group in the top byte) and port; null when refused or
// when the connection is not made before the deadline.
std::unique_ptr<LinkChannel> ConnectTcpChannel(uint32_t address, uint16_t port,
                                               LinkDeadline deadline);

// Opens COM port `port` (1 and up) at `baud` bits per second, 8 data bits, no parity, one stop
// bit, raw, held exclusively; null when the port does not open or the rate is not a standard
// one. The port and the rate mean what they mean to capture (platform/SerialPort.h).
std::unique_ptr<LinkChannel> OpenSerialChannel(uint32_t port, uint32_t baud);

// A TCP listener on the loopback address.
class LinkListener {
 public:
  virtual ~LinkListener() = default;
  // The port it listens on (the one chosen by the system when 0 was asked for).
  virtual uint16_t Port() const = 0;
  // The next connection, or null when none came before the deadline or the listener is shut.
  virtual std::unique_ptr<LinkChannel> Accept(LinkDeadline deadline) = 0;
  // Ends a wait in Accept on another thread and refuses every later connection.
  virtual void Shutdown() = 0;
  // The listening socket, for a wait on many at once; -1 when there is none.
  virtual intptr_t PollHandle() const { return -1; }
};

// Listens on 127.0.0.1 at `port` (0: any free port); null when the port cannot be bound.
std::unique_ptr<LinkListener> ListenTcpLoopback(uint16_t port);
