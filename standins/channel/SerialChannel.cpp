// The serial line of the device-link stand-in, on the platform's serial port: the same COM port
// numbers, the same rates and the same exclusive hold as capture, on both platforms.
#include <algorithm>
#include <atomic>

#include "platform/SerialPort.h"
#include "standins/channel/LinkChannel.h"

namespace {

// Each read and each wait for room lasts at most this long, so that a deadline or a Shutdown
// from another thread is seen promptly.
constexpr uint32_t kWaitSliceMs = 50;
// A write on Windows waits 2 ms a byte: writes in pieces of this size stay near one slice.
constexpr uint32_t kWritePiece = 64;
// Blocks are cut small on a slow line so that progress is reported often.
constexpr uint32_t kSerialChunkSize = 4096;

class SerialChannel final : public LinkChannel {
 public:
  bool Open(uint32_t port, uint32_t baud) {
    if (!port_.Open(port) || !port_.Configure(baud)) return false;
    // A terminal on the line sees the host present.
    port_.SetDtr(true);
    port_.SetReadTimeout(kWaitSliceMs);
    port_.Purge();
    return true;
  }

  bool SendAll(const void* data, size_t length, LinkDeadline deadline) override {
    const auto* p = static_cast<const uint8_t*>(data);
    while (length != 0) {
      if (shut_.load() || LinkClock::now() >= deadline) return false;
      const int32_t n =
          port_.Write(p, static_cast<uint32_t>(std::min<size_t>(length, kWritePiece)));
      if (n < 0) return false;
      p += n;
      length -= static_cast<size_t>(n);
    }
    return true;
  }

  bool ReceiveAll(void* data, size_t length, LinkDeadline deadline) override {
    auto* p = static_cast<uint8_t*>(data);
    while (length != 0) {
      if (shut_.load() || LinkClock::now() >= deadline) return false;
      const int32_t n = port_.Read(p, static_cast<uint32_t>(std::min<size_t>(length, 1u << 16)));
      if (n < 0) return false;
      p += n;
      length -= static_cast<size_t>(n);
    }
    return true;
  }

  bool PeerClosed() override { return shut_.load() || port_.HungUp(); }
  void Shutdown() override { shut_.store(true); }
  uint32_t ChunkSize() const override { return kSerialChunkSize; }

 private:
  SerialPort port_;
  std::atomic<bool> shut_{false};
};

}  // namespace

std::unique_ptr<LinkChannel> OpenSerialChannel(uint32_t port, uint32_t baud) {
  auto channel = std::make_unique<SerialChannel>();
  if (!channel->Open(port, baud)) return nullptr;
  return channel;
}
