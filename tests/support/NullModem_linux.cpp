/*
 * Opens a pseudo-terminal master for the test and registers the path of its other side under the
 * port number, so the object must exist before the library opens that port. Data and settings are
 * both reached through the master's descriptor. `end_` is -1 until set-up succeeds and again once
 * the master is closed, and CloseEnd may run repeatedly.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/SerialPort.h"
#include "standins/RAVELCOM/SerialDeviceControl.h"
#include "tests/support/NullModem.h"

NullModem::NullModem(uint32_t port) : port_(port) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error_ = "no pseudo-terminal";
    return;
  }
  // The other side cannot be opened until it is unlocked, so the name is asked for last. ptsname
  // returns a static buffer, which is why the name is copied below.
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  if (name == nullptr) {
    close(master);
    error_ = "no pseudo-terminal";
    return;
  }
  end_ = master;
  librarySide_ = name;
  SetSerialPortDevice(port_, librarySide_);
  LinkSetSerialDevice(port_, librarySide_.c_str());
}

NullModem::~NullModem() {
  SetSerialPortDevice(port_, "");
  LinkSetSerialDevice(port_, nullptr);
  CloseEnd();
}

bool NullModem::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size != 0) {
    const ssize_t n = write(static_cast<int>(end_), p, size);
    // A signal arrived before any byte was taken, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int32_t NullModem::Read(void* data, size_t size, uint32_t timeoutMs) {
  if (end_ == -1) return -1;
  pollfd entry{static_cast<int>(end_), POLLIN, 0};
  const int ready = poll(&entry, 1, static_cast<int>(timeoutMs));
  if (ready == 0) return 0;
  // A signal counts as nothing received, so the wait can end before timeoutMs.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  // The master reports a hang-up while no one holds the terminal side: nothing came yet.
  if ((entry.revents & POLLIN) == 0) return 0;
  const ssize_t n = read(static_cast<int>(end_), data, size);
  return n > 0 ? static_cast<int32_t>(n) : -1;
}

bool NullModem::LibrarySideSettings(LineSettings* settings) const {
  termios t{};
  // On Linux, tcgetattr on the master reports the settings of the terminal side.
  if (end_ == -1 || tcgetattr(static_cast<int>(end_), &t) != 0) return false;
  struct Rate {
    speed_t speed;
    uint32_t baud;
  };
  static constexpr Rate kRates[] = {
      {B110, 110},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},
      {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
      {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
  };
  settings->baud = 0;
  for (const Rate& rate : kRates) {
    // Both directions must match; a rate outside the table, or two different rates, leaves 0.
    if (cfgetispeed(&t) == rate.speed && cfgetospeed(&t) == rate.speed) settings->baud = rate.baud;
  }
  const tcflag_t size = t.c_cflag & CSIZE;
  settings->dataBits = size == CS8 ? 8 : size == CS7 ? 7 : size == CS6 ? 6 : 5;
  settings->parity = (t.c_cflag & PARENB) != 0;
  settings->twoStopBits = (t.c_cflag & CSTOPB) != 0;
  settings->hardwareFlow = (t.c_cflag & CRTSCTS) != 0;
  settings->softwareFlow = (t.c_iflag & (IXON | IXOFF)) != 0;
  settings->raw = (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 &&
                  (t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)) == 0 && (t.c_oflag & OPOST) == 0;
  return true;
}

bool NullModem::LibrarySideFree() const {
  const int fd = open(librarySide_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Opening alone can succeed beside another holder, so a lock is tried too. flock is advisory and
  // reveals only a holder that locked the device itself; the close below drops this lock.
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

void NullModem::CloseEnd() {
  if (end_ != -1) close(static_cast<int>(end_));
  end_ = -1;
}

void NullModem::HangUp() {
  // Closing the master hangs up the terminal side at once, so there is nothing to wait for.
  CloseEnd();
}
