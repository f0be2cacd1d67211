/*
 * Creates a pseudo-terminal and registers its terminal side as the device of a COM port number, so
 * that code opening that port talks to the test. The registration lasts until the destructor, even
 * after HangUp.
 */
#include "tests/capture/PseudoTerminal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/SerialPort.h"

PseudoTerminal::PseudoTerminal(uint32_t port) : port_(port) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return;
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  if (name == nullptr) {
    close(master);
    return;
  }
  master_ = master;
  // Copied at once, because ptsname returns a static buffer that a later call may overwrite.
  path_ = name;
  SetSerialPortDevice(port_, path_);
}

PseudoTerminal::~PseudoTerminal() {
  SetSerialPortDevice(port_, "");
  if (master_ >= 0) close(master_);
}

bool PseudoTerminal::Write(const std::vector<uint8_t>& bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    // A write may take only part of the bytes, so the loop goes on from the first one not yet
    // taken.
    done += static_cast<size_t>(n);
  }
  return true;
}

bool PseudoTerminal::Settings(termios* settings) const {
  return tcgetattr(master_, settings) == 0;
}

bool PseudoTerminal::TerminalSideFree() const {
  const int fd = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  // Refused at once if another open descriptor holds the lock; a lock gained here ends with the
  // close below.
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

void PseudoTerminal::HangUp() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the same descriptor number again, which may by then belong
  // to another file.
  master_ = -1;
}
