#include <windows.h>

#include <algorithm>

#include "platform/SerialPort.h"
#include "tests/support/NullModem.h"

namespace {

HANDLE Handle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

HANDLE OpenPort(const std::string& device) {
  return CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// True when `device` opens exclusively: it is there, and no one holds it.
bool Opens(const std::string& device) {
  const HANDLE h = OpenPort(device);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

NullModem::NullModem(uint32_t port) : port_(port), librarySide_(SerialPortDevice(port)) {
  const std::string device = SerialPortDevice(port + kNullModemPeerOffset);
  const HANDLE h = OpenPort(device);
  if (h == INVALID_HANDLE_VALUE) {
    error_ = device +
             " does not open: the null-modem pairs are set up by ctest around the "
             "test program (scripts/null-modem.sh)";
    return;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(h, &dcb);
  dcb.BaudRate = 115200;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 20;
  timeouts.WriteTotalTimeoutConstant = 5000;
  if (!SetCommState(h, &dcb) || !SetCommTimeouts(h, &timeouts)) {
    CloseHandle(h);
    error_ = device + " refuses its settings";
    return;
  }
  // The pair outlives each test: bytes an earlier test left on it are not this test's.
  PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
  end_ = reinterpret_cast<intptr_t>(h);
  // A hang-up pair links the library's side only once socat has seen this end open.
  for (int slice = 0; slice < 250 && !Opens(librarySide_); ++slice)
    Sleep(20);
  if (!Opens(librarySide_)) {
    error_ = librarySide_ + " does not open";
    CloseEnd();
  }
}

NullModem::~NullModem() {
  CloseEnd();
}

bool NullModem::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size != 0) {
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, 65536));
    if (end_ == -1 || !WriteFile(Handle(end_), p, piece, &n, nullptr) || n == 0) return false;
    p += n;
    size -= n;
  }
  return true;
}

int32_t NullModem::Read(void* data, size_t size, uint32_t timeoutMs) {
  if (end_ == -1) return -1;
  COMMTIMEOUTS timeouts{};
  GetCommTimeouts(Handle(end_), &timeouts);
  if (timeouts.ReadTotalTimeoutConstant != timeoutMs) {
    timeouts.ReadTotalTimeoutConstant = timeoutMs;
    SetCommTimeouts(Handle(end_), &timeouts);
  }
  DWORD n = 0;
  const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, 65536));
  if (!ReadFile(Handle(end_), data, piece, &n, nullptr)) return -1;
  return static_cast<int32_t>(n);
}

bool NullModem::LibrarySideSettings(LineSettings* settings) const {
  // Wine lets a second handle open a port that another one holds, and the pseudo-terminal behind
  // it carries the settings the holder made.
  const HANDLE h = OpenPort(librarySide_);
  if (h == INVALID_HANDLE_VALUE) return false;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  const bool read = GetCommState(h, &dcb) != 0;
  CloseHandle(h);
  if (!read) return false;
  settings->baud = dcb.BaudRate;
  settings->dataBits = dcb.ByteSize;
  settings->parity = dcb.Parity != NOPARITY;
  settings->twoStopBits = dcb.StopBits == TWOSTOPBITS;
  settings->hardwareFlow = dcb.fOutxCtsFlow != 0 || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
  settings->softwareFlow = dcb.fOutX != 0 || dcb.fInX != 0;
  settings->raw = dcb.fBinary != 0 && dcb.fNull == 0 && dcb.fErrorChar == 0;
  return true;
}

bool NullModem::LibrarySideFree() const {
  // Windows refuses a second opener of a port. Wine does not: there the tests look at the
  // process's handle count as well.
  return Opens(librarySide_);
}

void NullModem::CloseEnd() {
  if (end_ != -1) CloseHandle(Handle(end_));
  end_ = -1;
}

void NullModem::HangUp() {
  const bool wasOpen = ok();
  CloseEnd();
  // socat ends a hang-up pair once it sees this end closed, and takes its links with it.
  for (int slice = 0; wasOpen && slice < 250 && Opens(librarySide_); ++slice)
    Sleep(20);
}
