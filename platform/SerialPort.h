// A serial port held exclusively, read with a short time-out.
#pragma once

#include <cstdint>
#include <string>

// The device that COM port `port` names: "\\.\COMn" on Windows, /dev/ttyS(n-1) on Linux, unless
// SetSerialPortDevice pointed the number elsewhere.
std::string SerialPortDevice(uint32_t port);

// The platform's own name for COM port `port` (the default of SerialPortDevice).
std::string DefaultSerialPortDevice(uint32_t port);

// Points a port number at another device (a pseudo-terminal in tests); an empty path restores
// the default.
void SetSerialPortDevice(uint32_t port, const std::string& path);

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort() { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the port for reading and writing, shared with no one. False when it cannot.
  bool Open(uint32_t port);
  void Close();
  bool IsOpen() const { return handle_ != -1; }

  // Watches for an empty transmit buffer and discards whatever waits in both directions.
  void Purge();
  void SetRts(bool on);
  void SetDtr(bool on);

  // Binary, 8 data bits, no parity, one stop bit, no flow control, DTR off and RTS on, at `baud`.
  // False when the port refuses the settings.
  bool Configure(uint32_t baud);

  // Each Read returns as soon as bytes are there, or after at most timeoutMs without any.
  void SetReadTimeout(uint32_t timeoutMs);

  // Reads up to `size` bytes: the count read (0 when none came in time), or -1 when the port
  // fails; a failed read takes its time-out too, so a broken line is not polled in a hot loop.
  int32_t Read(uint8_t* buffer, uint32_t size);

 private:
  intptr_t handle_ = -1;
  uint32_t readTimeoutMs_ = 20;
};
