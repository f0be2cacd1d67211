// The general-log decoders: worked examples of every layout and mode form, record by record.
#include "logs/GeneralLogRecords.h"
#include "tests/support/ContextTest.h"

namespace {

constexpr uint32_t kM = 7;  // the fetch's machine number
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr uint32_t kT = 0x12345678;  // a DeviceTime

struct Case {
  const char* what;
  GLogDecoder decode;
  uint32_t family;
  uint32_t extended;
  std::vector<uint8_t> record;
  uint32_t extraValue, enrollNumber, enrollMachine, modeCode;
};

// Layout A: time, u16 number, mode byte, extra byte.
std::vector<uint8_t> A(uint32_t mode, uint32_t extra = 0) {
  return Bytes().U32(kT).U16(0xBEEF).U8(mode).U8(extra);
}
// Layout B: time, 27-bit number with x above, mode byte.
std::vector<uint8_t> B(uint32_t x, uint32_t mode) {
  return Bytes().U32(kT).U32((x << 27) | 0x0123456).U8(mode);
}
// Layout C: layout B, then the u32 machine value.
std::vector<uint8_t> C(uint32_t x, uint32_t mode) {
  return Bytes().U32(kT).U32((x << 27) | 0x0123456).U8(mode).U32(0xCAFEF00D);
}
// Layout D: 64-bit id (number, 27-bit machine value, X, and bits 61-63 set), time, mode byte.
std::vector<uint8_t> D(uint32_t x, uint32_t mode) {
  const uint64_t id =
      0x89ABCDEFull | (uint64_t{0x5123456} << 32) | (uint64_t{x} << 59) | (uint64_t{7} << 61);
  return Bytes().U64(id).U32(kT).U8(mode);
}
// Layout E: time, big user id, and the packed word (bits 18-20 and 29-31 set, never read).
std::vector<uint8_t> E(uint32_t x, uint32_t mode) {
  const uint32_t packed = 0xE01C0000u | (mode << 21) | (x << 16) | 0xABCD;
  return Bytes().U32(kT).U32(1).U32(2).U32(packed);
}
// Layout F: time, u32 number, X and flag nibble, machine value, a byte not read, mode byte.
std::vector<uint8_t> F(uint32_t flags, uint32_t mode) {
  return Bytes().U32(kT).U32(0xFEDCBA98).U8(flags).U8(0x42).U8(0xEE).U8(mode);
}

TEST(GeneralLogRecords, WorkedExamplesOfEveryDecoder) {
  const uint32_t number = 0x0123456;  // bits 0-26 of layouts B and C
  const Case cases[] = {
      // Layout A: the plain rule with glogModeMap18, the extended packing with X = byte 7.
      {"F0 57", GetGeneralLogData_F0, 0, 0, A(57), kM, 0xBEEF, kM, 63},
      {"F0 16", GetGeneralLogData_F0, 0, 0, A(16), kM, 0xBEEF, kM, 0},
      {"F0 215", GetGeneralLogData_F0, 0, 0, A(215), kM, 0xBEEF, kM, 222},
      {"F0 15", GetGeneralLogData_F0, 0, 0, A(15), kM, 0xBEEF, kM, 22},
      {"F0 101", GetGeneralLogData_F0, 0, 0, A(101), kM, 0xBEEF, kM, 101},
      {"F0 past the table", GetGeneralLogData_F0, 0, 0, A(99), kM, 0xBEEF, kM, 99},
      {"F0 extended", GetGeneralLogData_F0, 0, 1, A(0x25, 3), kM, 0xBEEF, kM, 197131},
      {"F0 extended X 255", GetGeneralLogData_F0, 0, 1, A(0xFF, 255), kM, 0xBEEF, kM,
       255 * 65536 + 0xF0 * 16 + 22},
      // Family 1: the whole mode byte indexes glogModeMap42; the extended form uses map 18.
      {"F1 17", GetGeneralLogData_F1, 1, 0, A(17), kM, 0xBEEF, kM, 40},
      {"F1 41", GetGeneralLogData_F1, 1, 0, A(41), kM, 0xBEEF, kM, 64},
      {"F1 11", GetGeneralLogData_F1, 1, 0, A(11), kM, 0xBEEF, kM, 15},
      {"F1 0", GetGeneralLogData_F1, 1, 0, A(0), kM, 0xBEEF, kM, 4},
      {"F1 past the table", GetGeneralLogData_F1, 1, 0, A(42), kM, 0xBEEF, kM, 42},
      {"F1 255", GetGeneralLogData_F1, 1, 0, A(255), kM, 0xBEEF, kM, 255},
      {"F1 extended", GetGeneralLogData_F1, 1, 1, A(0x25, 3), kM, 0xBEEF, kM, 197131},
      // Layout B.
      {"F2 plain", GetGeneralLogData_F2, 2, 0, B(22, 57), kM, number, kM, 63},
      {"F2 extended, X = x AND 3", GetGeneralLogData_F2, 2, 1, B(22, 0x85), kM, number, kM,
       2 * 65536 + 0x80 * 16 + 11},
      {"F3 plain", GetGeneralLogData_F3, 3, 0, B(22, 16), kT, number, kM, 24},
      {"F3 extended", GetGeneralLogData_F3, 3, 1, B(22, 0x85), kT, number, kM, 1443851},
      {"F3 extended, family 13", GetGeneralLogData_F3, 13, 1, B(22, 0x85), kT, number, kM, 1443851},
      {"F3 extended, family 10", GetGeneralLogData_F3, 10, 1, B(22, 0x85), kT, number, kM,
       16909579},
      {"F10 plain", GetGeneralLogData_F10, 10, 0, B(22, 16), kM, number, kM, 0},
      {"F10 extended", GetGeneralLogData_F10, 10, 1, B(22, 0x85), kM, number, kM, 16909579},
      {"F10 extended, high bit clear", GetGeneralLogData_F10, 10, 1, B(22, 0x05), kM, number, kM,
       132363},
      // Layout C.
      {"F11 plain", GetGeneralLogData_F11, 11, 0, C(22, 17), kM, number, 0xCAFEF00D, 25},
      {"F11 split", GetGeneralLogData_F11, 11, 1, C(22, 0x85), kM, number, 0xCAFEF00D, 132363},
      {"F3V512 plain", GetGeneralLogData_F3V512, 3, 0, C(22, 17), kM, number, 0xCAFEF00D, 25},
      {"F3V512 extended", GetGeneralLogData_F3V512, 3, 1, C(22, 0x85), kM, number, 0xCAFEF00D,
       1443851},
      // Layout D.
      {"F2V18 plain", GetGeneralLogData_F2V18, 2, 0, D(3, 16), kMinusOne, 0x89ABCDEF, 0x5123456, 0},
      {"F2V18 extended", GetGeneralLogData_F2V18, 2, 1, D(3, 0x25), kMinusOne, 0x89ABCDEF,
       0x5123456, 197131},
      {"F3V786 plain", GetGeneralLogData_F3V786, 3, 0, D(3, 16), kMinusOne, 0x89ABCDEF, 0x5123456,
       24},
      {"F3V786 extended", GetGeneralLogData_F3V786, 3, 1, D(1, 0x12), kMinusOne, 0x89ABCDEF,
       0x5123456, 65536 + 0x10 * 16 + 2},
      // Layout E.
      {"F2V1042 plain", GetGeneralLogData_F2V1042, 2, 0, E(3, 17), kMinusOne, 0, 0, 0},
      {"F2V1042 extended", GetGeneralLogData_F2V1042, 2, 1, E(3, 0x25), kMinusOne, 0, 0, 197131},
      {"F3V1042 plain", GetGeneralLogData_F3V1042, 3, 0, E(3, 17), kMinusOne, 0, 0, 25},
      {"F3V1042 extended", GetGeneralLogData_F3V1042, 3, 1, E(2, 0xF5), kMinusOne, 0, 0,
       2 * 65536 + 0xF0 * 16 + 11},
      // Layout F.
      {"F3V545 flag clear", GetGeneralLogData_F3V545, 3, 0, F(0x0F, 57), kMinusOne, 0xFEDCBA98,
       0x42, 63},
      {"F3V545 flag set", GetGeneralLogData_F3V545, 3, 0, F(0x10, 16), kT, 0xFEDCBA98, 0x42, 24},
      {"F3V545 extended", GetGeneralLogData_F3V545, 3, 1, F(0x0F, 0x25), kMinusOne, 0xFEDCBA98,
       0x42, 983563},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At an odd offset: every field is read unaligned.
    std::vector<uint8_t> buffer(c.record.size() + 1, 0xA5);
    std::copy(c.record.begin(), c.record.end(), buffer.begin() + 1);
    const GLogFields f = c.decode(buffer.data() + 1, {kM, c.family, c.extended});
    EXPECT_EQ(f.extraValue, c.extraValue);
    EXPECT_EQ(f.enrollNumber, c.enrollNumber);
    EXPECT_EQ(f.enrollMachine, c.enrollMachine);
    EXPECT_EQ(f.modeCode, c.modeCode);
    EXPECT_EQ(f.time, kT);
    const bool big = c.decode == GetGeneralLogData_F2V1042 || c.decode == GetGeneralLogData_F3V1042;
    EXPECT_EQ(f.carriesBigUserId, big);
    if (big) {
      EXPECT_EQ(f.bigUserId, (UInt128{{1, 2, 0xABCD, 0}}));
    }
  }
}

// Every mode byte decodes from the table's entries or from itself, never from outside a table.
TEST(GeneralLogRecords, EveryModeByteDecodes) {
  for (uint32_t mode = 0; mode < 256; ++mode) {
    SCOPED_TRACE(mode);
    const uint32_t rest = mode % 50;
    const GLogFields f0 = GetGeneralLogData_F0(A(mode).data(), {kM, 0, 0});
    if (rest >= 18) {
      EXPECT_EQ(f0.modeCode, mode);
    }
    const GLogFields f3 = GetGeneralLogData_F3(B(0, mode).data(), {kM, 3, 0});
    if (rest >= 19) {
      EXPECT_EQ(f3.modeCode, mode);
    }
    const GLogFields f1 = GetGeneralLogData_F1(A(mode).data(), {kM, 1, 0});
    if (mode >= 17) {
      EXPECT_EQ(f1.modeCode, mode < 42 ? mode + 23 : mode);
    }
  }
}

}  // namespace
