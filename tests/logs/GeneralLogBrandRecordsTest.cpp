// The general-log decoders of families 4 to 9 and 12: worked examples of the brand codes, the
// composite codes and family 9's raw field, record by record.
#include "logs/GeneralLogBrandRecords.h"
#include "tests/support/ContextTest.h"

namespace {

constexpr uint32_t kM = 7;  // the fetch's machine number
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr uint32_t kT = 0x12345678;  // a DeviceTime

struct Case {
  const char* what;
  GLogDecoder decode;
  GLogDecodeInput input;  // machine, family, glogExtendedFormat, version, brand
  std::vector<uint8_t> record;
  uint32_t extraValue, enrollNumber, enrollMachine, modeCode;
};

// Families 5 and 6: time, u16 number, s byte, i and k nibbles.
std::vector<uint8_t> F5(uint32_t s, uint32_t ik) {
  return Bytes().U32(kT).U16(0xBEEF).U8(s).U8(ik);
}
// Family 4: time, 27-bit number with k above it, i (low) and s (high) nibbles.
std::vector<uint8_t> F4(uint32_t k, uint32_t is) {
  return Bytes().U32(kT).U32((k << 27) | 0x0123456).U8(is);
}
// Family 7 below version 16: number (28 bits) with s above it; i, k and the 24-bit extra value.
std::vector<uint8_t> F7Small(uint32_t s, uint32_t i, uint32_t k) {
  return Bytes().U32(kT).U32((s << 28) | 0x0ABCDEF).U32((0xC0FFEEu << 8) | (k << 4) | i);
}
// Family 7 from version 16: u32 number, machine byte, 24-bit extra value, then s, i, k nibbles
// (bits 12-31 set, never read).
std::vector<uint8_t> F7Large(uint32_t s, uint32_t i, uint32_t k) {
  return Bytes()
      .U32(kT)
      .U32(0xFEDCBA98)
      .U8(0x42)
      .U8(0xEE)
      .U8(0xC0)
      .U8(0x0F)
      .U32(0xFFFFF000u | (k << 8) | (i << 4) | s);
}
std::vector<uint8_t> F8(uint32_t v) {
  return Bytes().U32(kT).U32(0xFEDCBA98).U32(v);
}
std::vector<uint8_t> F8V1(uint32_t v) {
  return Bytes().U32(kT).U64(0x1122334455667788ull).U32(v);
}
std::vector<uint8_t> F8Ext(uint32_t v) {
  return Bytes().U32(kT).U32(0xFEDCBA98).U32(v).U32(0xA1B2C3D4);
}
std::vector<uint8_t> F12(uint32_t v) {
  return Bytes().U32(kT).U32(0x11111111).U32(0x22222222).U32(0x33333333).U32(0x44444444).U32(v);
}
// Family 9: time, number (20 bits), mode (4 bits), machine value (4 bits), 4 bits not read; the
// extra value.
std::vector<uint8_t> F9(uint32_t mode) {
  return Bytes().U32(kT).U32(0xF0000000u | (0x9u << 24) | (mode << 20) | 0xABCDE).U32(0x600DF00D);
}

GLogDecodeInput In(uint32_t family, uint32_t brand, uint32_t version = 0, uint32_t extended = 0) {
  return {kM, family, extended, version, brand};
}

// The worked mode word: bits 15-31 = 5, bit 14 set, bits 9-13 = 3, bits 7-8 = 2, bits 3-6 = 4,
// bits 0-2 = 6.
constexpr uint32_t kWord = 0x2C726;

TEST(GeneralLogBrandRecords, WorkedExamplesOfEveryDecoder) {
  const uint32_t n4 = 0x0123456;  // bits 0-26 of family 4's number word
  const Case cases[] = {
      // Brand codes, brand 0: A[i] + add(s) + s * 256 + k * 65536.
      {"F5 s 7 ik 0x23", GetGeneralLogData_F5, In(5, 0), F5(7, 0x23), kM, 0xBEEF, kM, 132968},
      {"F5 s 32 ik 0x15", GetGeneralLogData_F5, In(5, 0), F5(32, 0x15), kM, 0xBEEF, kM, 73879},
      {"F6 as F5", GetGeneralLogData_F5, In(6, 0), F5(7, 0x23), kM, 0xBEEF, kM, 132968},
      {"F5 s 0", GetGeneralLogData_F5, In(5, 0), F5(0, 0), kM, 0xBEEF, kM, 0},
      {"F5 s 6", GetGeneralLogData_F5, In(5, 0), F5(6, 0), kM, 0xBEEF, kM, 1586},
      {"F5 s 7", GetGeneralLogData_F5, In(5, 0), F5(7, 0), kM, 0xBEEF, kM, 1892},
      {"F5 s 1", GetGeneralLogData_F5, In(5, 0), F5(1, 0), kM, 0xBEEF, kM, 406},
      {"F5 s 200", GetGeneralLogData_F5, In(5, 0), F5(200, 0), kM, 0xBEEF, kM, 51350},
      {"F4 is 0x62 k 5", GetGeneralLogData_F4, In(4, 0), F4(5, 0x62), kT, n4, kM, 329270},
      {"F4 k 31", GetGeneralLogData_F4, In(4, 0), F4(31, 0x08), kT, n4, kM, 7 + 31 * 65536},
      {"F7 small", GetGeneralLogData_F7, In(7, 0, 15), F7Small(6, 3, 2), 0xC0FFEE, 0x0ABCDEF, kM,
       4 + 50 + 6 * 256 + 2 * 65536},
      {"F7 large", GetGeneralLogData_F7, In(7, 0, 16), F7Large(7, 9, 15), 0x0FC0EE, 0xFEDCBA98,
       0x42, 7 + 100 + 7 * 256 + 15 * 65536},
      // Brand 1: the table value of i alone.
      {"F5 brand 1", GetGeneralLogData_F5, In(5, 1), F5(7, 0x23), kM, 0xBEEF, kM, 1},
      {"F4 brand 1", GetGeneralLogData_F4, In(4, 1), F4(5, 0x62), kT, n4, kM, 1},
      {"F7 small brand 1", GetGeneralLogData_F7, In(7, 1, 15), F7Small(6, 7, 2), 0xC0FFEE,
       0x0ABCDEF, kM, 3},
      {"F7 large brand 1", GetGeneralLogData_F7, In(7, 1, 16), F7Large(7, 4, 15), 0x0FC0EE,
       0xFEDCBA98, 0x42, 3},
      // An i past a table's end stands for itself.
      {"F5 i 12", GetGeneralLogData_F5, In(5, 0), F5(0, 0x0C), kM, 0xBEEF, kM, 12},
      {"F5 i 15 brand 1", GetGeneralLogData_F5, In(5, 1), F5(0, 0x0F), kM, 0xBEEF, kM, 15},
      {"F4 i 9", GetGeneralLogData_F4, In(4, 0), F4(0, 0x09), kT, n4, kM, 9},
      {"F4 i 9 brand 1", GetGeneralLogData_F4, In(4, 1), F4(0, 0x09), kT, n4, kM, 9},
      {"F4 i 8", GetGeneralLogData_F4, In(4, 0), F4(0, 0x08), kT, n4, kM, 7},
      // Composite codes; bit 14 only in the extended form of the decoders that have one.
      {"F8 v0", GetGeneralLogData_F8, In(8, 0), F8(kWord), 5, 0xFEDCBA98, kM, 919093},
      {"F8 v0 extended", GetGeneralLogData_F8, In(8, 0, 0, 1), F8(kWord), 5, 0xFEDCBA98, kM,
       17696309},
      {"F8 v1 extended", GetGeneralLogData_F8, In(8, 0, 1, 1), F8V1(kWord), 5, 0x55667788,
       0x11223344, 919093},
      {"F12 extended", GetGeneralLogData_F12, In(12, 0, 0, 1), F12(kWord), 5, 1, kM, 919093},
      {"F8 ext", GetGeneralLogDataExt_F8, In(8, 0), F8Ext(kWord), 5, 0xFEDCBA98, kM, 919093},
      {"F8 ext extended", GetGeneralLogDataExt_F8, In(8, 0, 1, 1), F8Ext(kWord), 5, 0xFEDCBA98, kM,
       17696309},
      {"extra all ones", GetGeneralLogData_F8, In(8, 0), F8(0xFFFF8000u | (10 << 3)), kMinusOne,
       0xFEDCBA98, kM, 30},
      {"extra 0x1FFFE", GetGeneralLogData_F8, In(8, 0), F8(0x1FFFEu << 15), 131070, 0xFEDCBA98, kM,
       0},
      {"bits 3-6 past the table", GetGeneralLogData_F12, In(12, 0), F12(15 << 3), 0, 1, kM, 15},
      {"brand does not matter", GetGeneralLogData_F8, In(8, 1), F8(kWord), 5, 0xFEDCBA98, kM,
       919093},
      // Family 9: the raw 4-bit mode field, whatever the format and the brand.
      {"F9", GetGeneralLogData_F9, In(9, 0), F9(13), 0x600DF00D, 0xABCDE, 9, 13},
      {"F9 extended brand 1", GetGeneralLogData_F9, In(9, 1, 0, 1), F9(15), 0x600DF00D, 0xABCDE, 9,
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At an odd offset: every field is read unaligned.
    std::vector<uint8_t> buffer(c.record.size() + 1, 0xA5);
    std::copy(c.record.begin(), c.record.end(), buffer.begin() + 1);
    const GLogFields f = c.decode(buffer.data() + 1, c.input);
    EXPECT_EQ(f.extraValue, c.extraValue);
    EXPECT_EQ(f.enrollNumber, c.enrollNumber);
    EXPECT_EQ(f.enrollMachine, c.enrollMachine);
    EXPECT_EQ(f.modeCode, c.modeCode);
    EXPECT_EQ(f.time, kT);
    const bool big = c.decode == GetGeneralLogData_F12;
    EXPECT_EQ(f.carriesBigUserId, big);
    if (big) {
      EXPECT_EQ(f.bigUserId, (UInt128{{0x11111111, 0x22222222, 0x33333333, 0x44444444}}));
    }
    EXPECT_EQ(f.extWord, c.decode == GetGeneralLogDataExt_F8 ? 0xA1B2C3D4u : 0u);
  }
}

// Every i and s of a brand code, and every composite mode word's low 15 bits, decode from the
// tables or from the index itself, never from outside a table.
TEST(GeneralLogBrandRecords, EveryIndexDecodes) {
  for (uint32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    for (const uint32_t brand : {0u, 1u}) {
      // The table values are all below 8.
      EXPECT_EQ(BrandCode(brand, 0, i, 0, true), i >= 10 ? i : BrandCode(brand, 0, i, 0, true) % 8);
      EXPECT_EQ(BrandCode(brand, 0, i, 0, false),
                i >= 9 ? i : BrandCode(brand, 0, i, 0, false) % 8);
    }
    // The brand-0 code carries s and k above the table value; brand 1 drops them.
    EXPECT_EQ(BrandCode(0, 9, i, 3, true) - BrandCode(0, 0, i, 0, true),
              150 + 9 * 256 + 3 * 65536u);
    EXPECT_EQ(BrandCode(1, 9, i, 3, true), BrandCode(1, 0, i, 0, true));
  }
  for (uint32_t v = 0; v < 0x8000; ++v) {
    const uint32_t code = CompositeCode(v, true);
    EXPECT_EQ(code >> 8 & 7, v & 7);
    EXPECT_EQ(code >> 16 & 3, v >> 7 & 3);
    EXPECT_EQ(code >> 18 & 31, v >> 9 & 31);
    EXPECT_EQ(code >> 24, v >> 14 & 1);
  }
}

}  // namespace
