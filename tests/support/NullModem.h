// A null-modem serial line for the tests: the library opens COM port `port` as a host's program
// would, and the test holds the other end and plays the terminal.
//
// Natively the line is a pseudo-terminal pair: the port number is pointed at its terminal side,
// in the library and in the device-link stand-in alike, and the test holds the other side.
// Under Wine it is a pair of pseudo-terminals joined by socat, which ctest starts and stops
// around the test program (scripts/null-modem.sh, listed in the program's CMakeLists.txt):
// $WINEPREFIX/dosdevices/comN links to one of them and comN+100 to the other, which the test
// opens as \\.\COM(N+100).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How a port is set up, as far as the tests look at it.
struct LineSettings {
  uint32_t baud = 0;
  uint32_t dataBits = 0;
  bool parity = false;
  bool twoStopBits = false;
  bool hardwareFlow = false;  // RTS/CTS
  bool softwareFlow = false;  // XON/XOFF
  bool raw = false;           // every byte passes unchanged: no line editing, echo or translation
};

class NullModem {
 public:
  // The test's end of the line whose other end COM port `port` opens.
  explicit NullModem(uint32_t port);
  ~NullModem();
  NullModem(const NullModem&) = delete;
  NullModem& operator=(const NullModem&) = delete;

  bool ok() const { return end_ != -1; }
  // Why the line is not there, for the failure message.
  const std::string& error() const { return error_; }

  // Writes every byte towards the library's side; false when the line failed.
  bool Write(const void* data, size_t size);
  bool Write(const std::vector<uint8_t>& bytes) { return Write(bytes.data(), bytes.size()); }
  // Reads up to `size` bytes, waiting at most timeoutMs for the first: the count, 0 when none
  // came, -1 when the line failed.
  int32_t Read(void* data, size_t size, uint32_t timeoutMs);

  // The settings of the library's side, as the library left them.
  bool LibrarySideSettings(LineSettings* settings) const;
  // True when no one holds the library's side: an exclusive open of it succeeds.
  bool LibrarySideFree() const;
  // Closes the test's end and returns once the library's side is hung up, as a line whose
  // adapter is unplugged. Under Wine only a pair set up for it (HANG_UP in the CMakeLists.txt)
  // hangs up, and it is gone afterwards.
  void HangUp();

 private:
  void CloseEnd();

  uint32_t port_;
  intptr_t end_ = -1;
  std::string librarySide_;  // the device the library opens
  std::string error_;
};

// The number the test's end of COM port `port` has under Wine.
constexpr uint32_t kNullModemPeerOffset = 100;
