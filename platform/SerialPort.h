// A serial port held exclusively, read and written with short time-outs. Capture and the
// device-link stand-in's serial channel both open their ports through it, so a COM port number
// names the same device and a baud rate is offered or refused alike for both.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The device that COM port `port` names: "\\.\COMn" on Windows, /dev/ttyS(n-1) on Linux, unless
// SetSerialPortDevice pointed the number elsewhere; "" for port 0, which names no port.
std::string SerialPortDevice(uint32_t port);

// The platform's own name for COM port `port` (1 and up), the default of SerialPortDevice.
std::string DefaultSerialPortDevice(uint32_t port);

// Points a port number at another device (a pseudo-terminal in tests); an empty path restores
// the default.
void SetSerialPortDevice(uint32_t port, const std::string& path);

// The baud rates a port is configured at, the same on both platforms: the standard rates from
// 110 to 921600 that every serial driver sets exactly. Any other rate is refused instead of
// being rounded by the driver to one the line does not run at.
std::span<const uint32_t> StandardBaudRates();
bool IsStandardBaudRate(uint32_t baud);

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
  // False for a rate that is not standard, or when the port refuses the settings.
  bool Configure(uint32_t baud);

  // Each Read returns as soon as bytes are there, or after at most timeoutMs without any. A
  // Write waits at most timeoutMs for room on Linux, 2 ms a byte plus 10 ms on Windows.
  void SetReadTimeout(uint32_t timeoutMs);

  // Reads up to `size` bytes: the count read (0 when none came in time), or -1 when the port
  // fails; a failed read takes its time-out too, so a broken line is not polled in a hot loop.
  // Once the line has hung up, every later read fails so without touching the port.
  int32_t Read(uint8_t* buffer, uint32_t size);

  // Writes up to `size` bytes: the count written (0 when there was no room in time), or -1 when
  // the port fails.
  int32_t Write(const uint8_t* data, uint32_t size);

  // True when the line has failed or hung up (an unplugged adapter, a closed pseudo-terminal),
  // without reading anything.
  bool HungUp();

 private:
  // Waits out the read time-out and fails; `gone` records that the line has hung up.
  int32_t FailRead(bool gone);

  intptr_t handle_ = -1;
  uint32_t readTimeoutMs_ = 20;
  bool lineGone_ = false;
};
