/*
 * Holds a replaceable query function and asks it whether a port is captured.
 */
#include "core/CapturedSerialPort.h"

#include <atomic>

namespace {
std::atomic<CapturedSerialPortQuery> capturedSerialPortQuery{nullptr};
}  // namespace

void SetCapturedSerialPortQuery(CapturedSerialPortQuery query) {
  capturedSerialPortQuery.store(query);
}

bool IsSerialPortCaptured(uint32_t port) {
  // Loaded once, so the null test and the call use the same pointer.
  const CapturedSerialPortQuery query = capturedSerialPortQuery.load();
  return query != nullptr && query(port);
}
