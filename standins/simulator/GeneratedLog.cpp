#include "standins/simulator/GeneratedLog.h"

#include <cstring>

#include "core/LittleEndian.h"

uint32_t CompositeModeWord(uint32_t mode) {
  return mode << 3;
}

GeneratedRecord GenerateRecord(uint32_t index) {
  GeneratedRecord r{};
  r.time = kFirstRecordTime + index * kRecordTimeStep;
  r.enrollNumber = 1 + static_cast<uint32_t>((static_cast<uint64_t>(index) * 7919) % 60000);
  r.mode = index % 4;
  r.machineValue = 1;
  return r;
}

void WriteRecord(RecordLayout layout, const GeneratedRecord& r, uint8_t* out) {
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
      out[7] = mode8 & 0x0F;  // i; s and k stay 0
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
      WriteU32(out + 4, r.enrollNumber & 0x07FFFFFF);
      out[8] = mode8 & 0x0F;  // i; s stays 0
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
      WriteU32(out + 4, r.enrollNumber & 0x0FFFFFFF);
      WriteU32(out + 8, r.mode & 0x0F);  // i; k and the extra value stay 0
      break;
    case RecordLayout::kF7Large:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      out[8] = static_cast<uint8_t>(r.machineValue);
      WriteU32(out + 12, (r.mode & 0x0F) << 4);  // i; s and k stay 0
      break;
    case RecordLayout::kF8:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      WriteU32(out + 8, CompositeModeWord(r.mode));
      break;
    case RecordLayout::kF8V1:
      WriteU32(out, r.time);
      WriteU64(out + 4, r.enrollNumber);
      WriteU32(out + 12, CompositeModeWord(r.mode));
      break;
    case RecordLayout::kF8Ext:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);
      WriteU32(out + 8, CompositeModeWord(r.mode));
      break;
    case RecordLayout::kF9:
      WriteU32(out, r.time);
      WriteU32(out + 4, (r.enrollNumber & 0xFFFFF) | ((r.mode & 0x0F) << 20) |
                            ((r.machineValue & 0x0F) << 24));
      break;
    case RecordLayout::kF12:
      WriteU32(out, r.time);
      WriteU32(out + 4, r.enrollNumber);  // the big user id's low word
      WriteU32(out + 20, CompositeModeWord(r.mode));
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
