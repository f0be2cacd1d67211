/*
 * Forwards a device path to SetSerialPortDevice, with null turned into an empty string.
 */
#include "standins/RAVELCOM/SerialDeviceControl.h"

#include "platform/SerialPort.h"

void LinkSetSerialDevice(uint32_t port, const char* path) {
  SetSerialPortDevice(port, path == nullptr ? std::string() : std::string(path));
}
