// The device each COM port number opens, for capture and the device-link stand-in alike: the
// platform's own name, unless a test pointed the number elsewhere.
#include <map>
#include <mutex>

#include "platform/SerialPort.h"

namespace {

std::mutex& DeviceMapLock() {
  static std::mutex lock;
  return lock;
}

std::map<uint32_t, std::string>& DeviceMap() {
  static std::map<uint32_t, std::string> devices;
  return devices;
}

}  // namespace

std::string SerialPortDevice(uint32_t port) {
  if (port == 0) return "";
  {
    std::lock_guard<std::mutex> lock(DeviceMapLock());
    const auto found = DeviceMap().find(port);
    if (found != DeviceMap().end()) return found->second;
  }
  return DefaultSerialPortDevice(port);
}

void SetSerialPortDevice(uint32_t port, const std::string& path) {
  std::lock_guard<std::mutex> lock(DeviceMapLock());
  if (path.empty()) {
    DeviceMap().erase(port);
  } else {
    DeviceMap()[port] = path;
  }
}
