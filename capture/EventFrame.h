// The frame in which a terminal pushes an event: A5 5A, two bytes the host interprets, the
// payload, and a little-endian 16-bit sum of 0xFF and every byte from offset 2 up to the sum.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kEventFramePayloadOffset = 4;
constexpr size_t kEventFrameOverhead = 6;       // sync bytes, two host bytes, sum
constexpr size_t kUdpEventFrameMaxBytes = 512;  // one datagram
constexpr size_t kSerialEventFrameBytes = 518;  // 512 payload bytes

// The sum a frame of n bytes must carry (n >= 6).
uint16_t EventFrameSum(const uint8_t* frame, size_t n);

// True when the n bytes are one whole frame: at least 6 bytes, the sync bytes and the sum.
bool IsValidEventFrame(const uint8_t* frame, size_t n);
