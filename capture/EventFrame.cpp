/*
 * Checks a received frame by its length, sync bytes and sum.
 */
#include "capture/EventFrame.h"

#include "core/LittleEndian.h"

uint16_t EventFrameSum(const uint8_t* frame, size_t n) {
  uint32_t sum = 0xFF;
  // With n = 8 this adds bytes 2 to 5; i + 2 < n cannot wrap for a small n, as n - 2 would.
  for (size_t i = 2; i + 2 < n; ++i)
    sum += frame[i];
  return static_cast<uint16_t>(sum);
}

bool IsValidEventFrame(const uint8_t* frame, size_t n) {
  if (frame == nullptr || n < kEventFrameOverhead) return false;
  if (frame[0] != 0xA5 || frame[1] != 0x5A) return false;
  return EventFrameSum(frame, n) == ReadU16(frame + n - 2);
}
