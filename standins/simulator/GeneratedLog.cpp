/*
 * Computes general-log records from their index alone and packs them into the byte layouts of the
 * terminal families. GenerateLog sizes one buffer from RecordSizeOf, then passes each index
 * through GenerateRecord and WriteRecord at its own offset. A GeneratedRecord holds the fields of
 * all the layouts at once, and the layout decides which of them reach the bytes. Nothing is kept
 * between calls, so the same index and layout give the same bytes.
 */
#include "standins/simulator/GeneratedLog.h"

#include <cstring>

#include "core/LittleEndian.h"

namespace {

constexpr uint32_t kBrandS[5] = {0, 6, 7, 1, 9};

// Bits 0-2 index mod 8, bits 3-6 the mode, bits 7-8 and 9-13 and bit 14 further digits of the
// index, and bits 15-31 0x1FFFF minus the index (all ones, an extra value of -1, at record 0).
uint32_t ModeWord(uint32_t index, uint32_t mode) {
  // For index 1000 and mode 0 the digits are 0, 1 and 31, so the low 15 bits are (1 << 7) + (31 <<
  // 9) = 16000. The 17-bit mask makes the countdown start again at 0x1FFFF when the index reaches
  // 0x20000.
  return (index % 8) | (mode << 3) | ((index / 8 % 4) << 7) | ((index / 32 % 32) << 9) |
         ((index / 1024 % 2) << 14) | (((0x1FFFF - index) & 0x1FFFF) << 15);
}

}  // namespace

GeneratedRecord GenerateRecord(uint32_t index) {
  GeneratedRecord r{};
  r.time = kFirstRecordTime + index * kRecordTimeStep;
  // The product passes 32 bits from index 542363, hence the 64-bit step. 7919 shares no factor
  // with 60000, so 60,000 records in a row name different users; record 7 gets 55434.
  r.enrollNumber = 1 + static_cast<uint32_t>((static_cast<uint64_t>(index) * 7919) % 60000);
  r.mode = index % 4;
  r.machineValue = 1;
  // Moves on every fourth record while the mode moves on each, so 20 records pair each mode with
  // each s. Record 7 has mode 3, s 6 and k 2.
  r.s = kBrandS[index / 4 % 5];
  r.k = index / 3 % 16;
  // The product wraps at 32 bits; the mask leaves 24 bits, which fit above the low byte in the
  // family 7 words.
  r.extra = static_cast<uint32_t>(index * 2654435761u) & 0xFFFFFF;
  r.modeWord = ModeWord(index, r.mode);
  r.extWord = ~index;
  r.bigUserId[0] = r.enrollNumber;
  r.bigUserId[1] = index;
  r.bigUserId[2] = 0x5A5A;
  r.bigUserId[3] = 0xA5;
  return r;
}

void WriteRecord(RecordLayout layout, const GeneratedRecord& r, uint8_t* out) {
  // Bytes that a layout does not write stay 0, such as bytes 8 and 10 of kF.
  std::memset(out, 0, RecordSizeOf(layout));
  const auto mode8 = static_cast<uint8_t>(r.mode);
  switch (layout) {
    case RecordLayout::kA:
      WriteU32(out, r.time);
      WriteU16(out + 4, static_cast<uint16_t>(r.enrollNumber));
      out[6] = mode8;
      break;
    case RecordLayout::kA56:
      WriteU32(out, r.time);
      WriteU16(out + 4, static_cast<uint16_t>(r.enrollNumber));
      out[6] = static_cast<uint8_t>(r.s);
      out[7] = static_cast<uint8_t>((mode8 & 0x0F) | (r.k << 4));
      break;
    case RecordLayout::kB:
    case RecordLayout::kC:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber & 0x07FFFFFF);
      out[8] = mode8;
      if (layout == RecordLayout::kC) WriteU32(out + 9, r.machineValue);
      break;
    case RecordLayout::kB4:
      WriteU32(out, r.time);
      // k is at most 15, so it takes bits 27 to 30 and bit 31 stays 0.
      WriteU32(out + 4, (r.enrollNumber & 0x07FFFFFF) | (r.k << 27));
      out[8] = static_cast<uint8_t>((mode8 & 0x0F) | (r.s << 4));
      break;
    case RecordLayout::kD:
      WriteU64(out, r.enrollNumber | (static_cast<uint64_t>(r.machineValue & 0x07FFFFFF) << 32));
      WriteU32(out + 8, r.time);
      out[12] = mode8;
      break;
    case RecordLayout::kE:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);  // the big user id's low word
      WriteU32(out + 12, static_cast<uint32_t>(mode8) << 21);
      break;
    case RecordLayout::kF:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      out[9] = static_cast<uint8_t>(r.machineValue);
      out[11] = mode8;
      break;
    case RecordLayout::kF7Small:
      WriteU32(out, r.time);
      WriteU32(out + 4, (r.enrollNumber & 0x0FFFFFFF) | (r.s << 28));
      // Record 7 has 0x23 as the low byte: k 2 above mode 3.
      WriteU32(out + 8, (r.mode & 0x0F) | (r.k << 4) | (r.extra << 8));
      break;
    case RecordLayout::kF7Large:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      WriteU32(out + 8, static_cast<uint8_t>(r.machineValue) | (r.extra << 8));
      WriteU32(out + 12, r.s | ((r.mode & 0x0F) << 4) | (r.k << 8));
      break;
    case RecordLayout::kF8:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      WriteU32(out + 8, r.modeWord);
      break;
    case RecordLayout::kF8V1:
      WriteU32(out, r.time);
      // The machine value is widened first, because shifting a 32-bit value by 32 is undefined.
      WriteU64(out + 4, r.enrollNumber | (static_cast<uint64_t>(r.machineValue) << 32));
      WriteU32(out + 12, r.modeWord);
      break;
    case RecordLayout::kF8Ext:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      WriteU32(out + 8, r.modeWord);
      WriteU32(out + 12, r.extWord);
      break;
    case RecordLayout::kF9:
      WriteU32(out, r.time);
      // The largest user, 60,000, fits the low 20 bits; record 7 packs to 0x0130D88A.
      WriteU32(out + 4, (r.enrollNumber & 0xFFFFF) | ((r.mode & 0x0F) << 20) |
                            ((r.machineValue & 0x0F) << 24));
      WriteU32(out + 8, r.extra);
      break;
    case RecordLayout::kF12:
      WriteU32(out, r.time);
      for (int w = 0; w < 4; ++w)
        WriteU32(out + 4 + 4 * w, r.bigUserId[w]);
      WriteU32(out + 20, r.modeWord);
      break;
  }
}

std::vector<uint8_t> GenerateLog(RecordLayout layout, uint32_t count) {
  const uint32_t size = RecordSizeOf(layout);
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * size);
  for (uint32_t i = 0; i < count; ++i) {
    WriteRecord(layout, GenerateRecord(i), bytes.data() + static_cast<size_t>(i) * size);
  }
  return bytes;
}
