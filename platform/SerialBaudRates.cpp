// The one baud policy of both platforms: the standard rates that a termios speed and a Windows
// serial driver both set exactly. Windows drivers take any number, and Wine rounds one it has no
// speed for to 38400: a line configured so would run at a rate the terminal does not use and
// every frame would be dropped, a failure that looks like a running capture.
#include <algorithm>

#include "platform/SerialPort.h"

namespace {

constexpr uint32_t kStandardBaudRates[] = {110,   300,   600,   1200,   2400,   4800,   9600,
                                           19200, 38400, 57600, 115200, 230400, 460800, 921600};

}  // namespace

std::span<const uint32_t> StandardBaudRates() {
  return kStandardBaudRates;
}

bool IsStandardBaudRate(uint32_t baud) {
  return std::find(std::begin(kStandardBaudRates), std::end(kStandardBaudRates), baud) !=
         std::end(kStandardBaudRates);
}
