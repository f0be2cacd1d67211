// Helpers of the tests that run operations on a registered context: little-endian bytes, record
// lists, and a fixture that registers contexts and forgets them after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/DeviceRegistry.h"
#include "tests/support/LinkScript.h"

// Little-endian record bytes, field by field.
class Bytes {
 public:
  Bytes& U8(uint32_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  Bytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
  Bytes& U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32));
  }
  Bytes& Repeat(size_t times) {
    const std::vector<uint8_t> one = bytes_;
    for (size_t i = 1; i < times; ++i)
      bytes_.insert(bytes_.end(), one.begin(), one.end());
    return *this;
  }
  operator std::vector<uint8_t>() const { return bytes_; }
  const std::vector<uint8_t>& get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// `count` distinct records of `size` bytes (byte j of record i is i * 7 + j).
inline std::vector<uint8_t> Records(uint32_t count, uint32_t size) {
  std::vector<uint8_t> bytes(size_t{count} * size);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i / size * 7 + i % size);
  return bytes;
}

class ContextTest : public testing::Test {
 public:
  static constexpr uint32_t kMachine = 7;

 protected:
  DeviceContext& Make(uint32_t family, uint32_t version = 0, uint32_t machine = kMachine) {
    ContextRef context = Registry()->CreateDeviceContext(machine);
    context->family = family;
    context->version = version;
    return *context;
  }
  void TearDown() override { Registry()->Clear(); }
};
