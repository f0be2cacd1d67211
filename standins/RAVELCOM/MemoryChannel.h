// A channel over bytes in memory: what it receives is a fixed input, what it sends is kept. For
// the framing's tests and fuzzer.
#pragma once

#include <cstring>
#include <vector>

#include "standins/channel/LinkChannel.h"

class MemoryChannel final : public LinkChannel {
 public:
  // Reads `input` in place: it must outlive the channel.
  MemoryChannel(const uint8_t* input, size_t size) : input_(input), size_(size) {}
  // Keeps its own copy of `input`.
  explicit MemoryChannel(std::vector<uint8_t> input)
      : copy_(std::move(input)), input_(copy_.data()), size_(copy_.size()) {}

  bool SendAll(const void* data, size_t length, LinkDeadline) override {
    const auto* p = static_cast<const uint8_t*>(data);
    sent_.insert(sent_.end(), p, p + length);
    return true;
  }
  bool ReceiveAll(void* data, size_t length, LinkDeadline) override {
    if (length > size_ - position_) return false;  // the input ran out: the peer is gone
    std::memcpy(data, input_ + position_, length);
    position_ += length;
    return true;
  }
  bool PeerClosed() override { return position_ == size_; }
  void Shutdown() override {}
  uint32_t ChunkSize() const override { return 1u << 17; }

  const std::vector<uint8_t>& Sent() const { return sent_; }
  size_t Consumed() const { return position_; }

 private:
  std::vector<uint8_t> copy_;
  const uint8_t* input_;
  size_t size_;
  size_t position_ = 0;
  std::vector<uint8_t> sent_;
};
