#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FaultInjection.h"

namespace {

// The termios speed of each standard rate (StandardBaudRates); B0 for any other.
speed_t SpeedOf(uint32_t baud) {
  struct Row {
    uint32_t baud;
    speed_t speed;
  };
  static constexpr Row kSpeeds[] = {
      {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
      {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
      {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const Row& row : kSpeeds) {
    if (row.baud == baud) return row.speed;
  }
  return B0;
}

// Waits until the port is ready for `events` or `timeoutMs` passed: the poll result, with the
// events that came in `revents`.
int WaitFor(intptr_t handle, short events, uint32_t timeoutMs, short* revents) {
  pollfd entry{static_cast<int>(handle), events, 0};
  const int ready = poll(&entry, 1, static_cast<int>(timeoutMs));
  *revents = entry.revents;
  return ready;
}

void SetModemLine(intptr_t handle, int line, bool on) {
  // A pseudo-terminal has no modem lines; as on Windows, the result is not looked at.
  ioctl(static_cast<int>(handle), on ? TIOCMBIS : TIOCMBIC, &line);
}

}  // namespace

std::string DefaultSerialPortDevice(uint32_t port) {
  // COM1 is the first serial line.
  return "/dev/ttyS" + std::to_string(port - 1);
}

bool SerialPort::Open(uint32_t port) {
  Close();
  if (FaultInjected(FaultSite::SerialPortOpen)) return false;
  const std::string device = SerialPortDevice(port);
  if (device.empty()) return false;
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // No sharing: the lock keeps out every other opener that asks for it, the exclusive mode
  // every other open of the terminal (but a privileged one).
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void SerialPort::Close() {
  if (handle_ == -1) return;
  const int fd = static_cast<int>(handle_);
  ioctl(fd, TIOCNXCL);
  close(fd);
  handle_ = -1;
  lineGone_ = false;
}

void SerialPort::Purge() {
  if (handle_ != -1) tcflush(static_cast<int>(handle_), TCIOFLUSH);
}

void SerialPort::SetRts(bool on) {
  if (handle_ != -1) SetModemLine(handle_, TIOCM_RTS, on);
}

void SerialPort::SetDtr(bool on) {
  if (handle_ != -1) SetModemLine(handle_, TIOCM_DTR, on);
}

bool SerialPort::Configure(uint32_t baud) {
  if (handle_ == -1) return false;
  const int fd = static_cast<int>(handle_);
  if (!IsStandardBaudRate(baud)) return false;
  const speed_t speed = SpeedOf(baud);
  if (speed == B0) return false;
  termios settings{};
  tcgetattr(fd, &settings);
  cfmakeraw(&settings);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | PARMRK);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0) return false;
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return false;
  SetModemLine(handle_, TIOCM_DTR, false);
  SetModemLine(handle_, TIOCM_RTS, true);
  return true;
}

void SerialPort::SetReadTimeout(uint32_t timeoutMs) {
  readTimeoutMs_ = timeoutMs;
}

int32_t SerialPort::Read(uint8_t* buffer, uint32_t size) {
  if (handle_ == -1 || buffer == nullptr) return -1;
  if (size == 0) return 0;
  if (lineGone_) return FailRead(true);
  short revents = 0;
  const int ready = WaitFor(handle_, POLLIN, readTimeoutMs_, &revents);
  if (ready == 0) return 0;
  if (ready < 0) return errno == EINTR ? 0 : FailRead(false);
  if ((revents & POLLIN) != 0) {
    const ssize_t n = read(static_cast<int>(handle_), buffer, size);
    if (n > 0) return static_cast<int32_t>(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  }
  // A line that is readable but gives no byte, or reports a hang-up, has gone (an unplugged
  // adapter, a closed pseudo-terminal): every read would return at once.
  return FailRead(true);
}

int32_t SerialPort::FailRead(bool gone) {
  lineGone_ = lineGone_ || gone;
  poll(nullptr, 0, static_cast<int>(readTimeoutMs_));
  return -1;
}

int32_t SerialPort::Write(const uint8_t* data, uint32_t size) {
  if (handle_ == -1 || data == nullptr) return -1;
  if (size == 0) return 0;
  short revents = 0;
  const int ready = WaitFor(handle_, POLLOUT, readTimeoutMs_, &revents);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
  if (ready < 0 || (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return -1;
  const ssize_t n = write(static_cast<int>(handle_), data, size);
  if (n >= 0) return static_cast<int32_t>(n);
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool SerialPort::HungUp() {
  if (handle_ == -1 || lineGone_) return true;
  short revents = 0;
  return WaitFor(handle_, POLLIN, 0, &revents) > 0 &&
         (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}
