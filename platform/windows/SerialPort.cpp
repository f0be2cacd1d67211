#include "platform/SerialPort.h"

#include <windows.h>

#include "platform/FaultInjection.h"

namespace {

HANDLE Handle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

std::string DefaultSerialPortDevice(uint32_t port) {
  // The device namespace form: the plain "COMn" name does not open ports above COM9.
  return "\\\\.\\COM" + std::to_string(port);
}

bool SerialPort::Open(uint32_t port) {
  Close();
  if (FaultInjected(FaultSite::SerialPortOpen)) return false;
  const std::string device = SerialPortDevice(port);
  if (device.empty()) return false;
  const int units = MultiByteToWideChar(CP_ACP, 0, device.c_str(), -1, nullptr, 0);
  if (units <= 0) return false;
  std::wstring name(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, device.c_str(), -1, name.data(), units);
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

void SerialPort::Close() {
  if (handle_ == -1) return;
  CloseHandle(Handle(handle_));
  handle_ = -1;
  lineGone_ = false;
}

void SerialPort::Purge() {
  if (handle_ == -1) return;
  SetCommMask(Handle(handle_), EV_TXEMPTY);
  PurgeComm(Handle(handle_), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

void SerialPort::SetRts(bool on) {
  if (handle_ != -1) EscapeCommFunction(Handle(handle_), on ? SETRTS : CLRRTS);
}

void SerialPort::SetDtr(bool on) {
  if (handle_ != -1) EscapeCommFunction(Handle(handle_), on ? SETDTR : CLRDTR);
}

bool SerialPort::Configure(uint32_t baud) {
  if (handle_ == -1 || !IsStandardBaudRate(baud)) return false;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(Handle(handle_), &dcb);
  dcb.BaudRate = baud;
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 0;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = 1;
  dcb.XonLim = 0;
  dcb.XoffLim = 0;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.XonChar = 0;
  dcb.XoffChar = 1;
  dcb.ErrorChar = 0;
  return SetCommState(Handle(handle_), &dcb) != 0;
}

void SerialPort::SetReadTimeout(uint32_t timeoutMs) {
  readTimeoutMs_ = timeoutMs;
  if (handle_ == -1) return;
  // A read returns at once with the bytes that are there, or when the first byte comes, or after
  // timeoutMs without any.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = timeoutMs;
  timeouts.WriteTotalTimeoutMultiplier = 2;
  timeouts.WriteTotalTimeoutConstant = 10;
  SetCommTimeouts(Handle(handle_), &timeouts);
}

int32_t SerialPort::Read(uint8_t* buffer, uint32_t size) {
  if (handle_ == -1 || buffer == nullptr) return -1;
  if (size == 0) return 0;
  if (lineGone_) return FailRead(true);
  DWORD n = 0;
  if (ReadFile(Handle(handle_), buffer, size, &n, nullptr)) {
    if (n > 0) return static_cast<int32_t>(n);
    // An empty read on a line that has gone may have taken the CPU for its whole time-out (Wine
    // polls a hung-up pseudo-terminal so): such a line is not read again.
    return HungUp() ? FailRead(true) : 0;
  }
  // With abort-on-error set, a line error fails every later read until it is cleared; a line
  // that has gone no longer reports its errors.
  DWORD errors = 0;
  COMSTAT status{};
  return FailRead(!ClearCommError(Handle(handle_), &errors, &status));
}

int32_t SerialPort::FailRead(bool gone) {
  lineGone_ = lineGone_ || gone;
  Sleep(readTimeoutMs_);
  return -1;
}

int32_t SerialPort::Write(const uint8_t* data, uint32_t size) {
  if (handle_ == -1 || data == nullptr) return -1;
  if (size == 0) return 0;
  DWORD n = 0;
  if (WriteFile(Handle(handle_), data, size, &n, nullptr)) return static_cast<int32_t>(n);
  DWORD errors = 0;
  COMSTAT status{};
  ClearCommError(Handle(handle_), &errors, &status);
  return -1;
}

bool SerialPort::HungUp() {
  // A port whose line has gone (an unplugged adapter) no longer reports its status.
  DWORD errors = 0;
  COMSTAT status{};
  return handle_ == -1 || lineGone_ || !ClearCommError(Handle(handle_), &errors, &status);
}
