// The super-log decoders: worked examples of every layout, code table and backup-number override,
// record by record.
#include "core/DeviceContext.h"
#include "logs/SuperLogRecords.h"
#include "tests/support/ContextTest.h"

namespace {

constexpr uint32_t kM = 7;  // the fetch's machine number
constexpr uint32_t kT = 0x12345678;

struct Out {
  uint32_t enrollNumber1, enrollMachine1, enrollNumber2, enrollMachine2, logCode, backupNumber;
};

struct Case {
  const char* what;
  SLogDecoder decode;
  uint32_t version;
  std::vector<uint8_t> record;
  Out out;
};

// S1: time, u16 users, backup byte, code byte.
std::vector<uint8_t> S1(uint32_t backup, uint32_t code) {
  return Bytes().U32(kT).U16(0x1234).U16(0xFEDC).U8(backup).U8(code).U16(0xFFFF);
}
// S2: time, u16 user, code, backup, u16 user.
std::vector<uint8_t> S2(uint32_t code, uint32_t backup) {
  return Bytes().U32(kT).U16(0x1234).U8(code).U8(backup).U16(0xFEDC).U16(0xFFFF);
}
// S3: time, u16 user, code, a byte not read, u16 user, backup.
std::vector<uint8_t> S3(uint32_t code, uint32_t backup) {
  return Bytes().U32(kT).U16(0x1234).U8(code).U8(0xEE).U16(0xFEDC).U8(backup).U8(0xEE).U32(~0u);
}
// S4: time, 27-bit users, the backup number above the first, the code above the second.
std::vector<uint8_t> S4(uint32_t backup, uint32_t code) {
  return Bytes().U32(kT).U32((backup << 27) | 0x7FFFFFF).U32((code << 27) | 0x0123456);
}
// S5: time, 20-bit users, a 12-bit code above the first, a 12-bit backup above the second.
std::vector<uint8_t> S5(uint32_t code, uint32_t backup) {
  return Bytes().U32(kT).U32((code << 20) | 0xABCDE).U32((backup << 20) | 0x12345);
}
// S6: time, u32 users, code, backup.
std::vector<uint8_t> S6(uint32_t code, uint32_t backup) {
  return Bytes().U32(kT).U32(0x89ABCDEF).U32(0x01234567).U8(code).U8(backup).U16(0xFFFF);
}
// S7: time, two u64 users, code, backup.
std::vector<uint8_t> S7(uint32_t code, uint32_t backup) {
  return Bytes()
      .U32(kT)
      .U64(0x1111111122222222ull)
      .U64(0x3333333344444444ull)
      .U8(code)
      .U8(backup)
      .U16(0xFFFF);
}
// S8: time, u32 user, code, backup, two bytes not read, u32 user.
std::vector<uint8_t> S8(uint32_t code, uint32_t backup) {
  return Bytes().U32(kT).U32(0x89ABCDEF).U8(code).U8(backup).U16(0xEEEE).U32(0x01234567);
}
// S9: time, u32 user, its machine byte, code, backup, a byte not read, u32 user, its machine byte.
std::vector<uint8_t> S9(uint32_t code, uint32_t backup) {
  return Bytes()
      .U32(kT)
      .U32(0x89ABCDEF)
      .U8(0x42)
      .U8(code)
      .U8(backup)
      .U8(0xEE)
      .U32(0x01234567)
      .U8(0x43)
      .U8(0xEE)
      .U16(0xEEEE);
}
// S10: time, the first user's 128-bit id, u32 user, code, backup.
std::vector<uint8_t> S10(uint32_t code, uint32_t backup) {
  return Bytes()
      .U32(kT)
      .U32(0x11111111)
      .U32(0x22222222)
      .U32(0x33333333)
      .U32(0x44444444)
      .U32(0x01234567)
      .U8(code)
      .U8(backup)
      .U16(0xFFFF);
}
// S11: two 64-bit ids (number, 27-bit machine value, 5 more bits), then the time.
std::vector<uint8_t> S11(uint32_t backup, uint32_t code) {
  const uint64_t first = 0x89ABCDEFull | (uint64_t{0x5123456} << 32) | (uint64_t{backup} << 59);
  const uint64_t second = 0x01234567ull | (uint64_t{0x0654321} << 32) | (uint64_t{code} << 59);
  return Bytes().U64(first).U64(second).U32(kT);
}
// S12: time, 80-bit big user id packed with the code and backup number (bits 26-31 set, never
// read), 10 bytes not read.
std::vector<uint8_t> S12(uint32_t code, uint32_t backup) {
  return Bytes()
      .U32(kT)
      .U32(0x11111111)
      .U32(0x22222222)
      .U32(0xFC000000u | (backup << 21) | (code << 16) | 0xABCD)
      .U32(~0u)
      .U32(~0u)
      .U16(0xFFFF);
}

TEST(SuperLogRecords, WorkedExamplesOfEveryDecoder) {
  const Out plain{0x1234, kM, 0xFEDC, kM, 0, 0};
  const auto With = [](Out o, uint32_t code, uint32_t backup) {
    o.logCode = code;
    o.backupNumber = backup;
    return o;
  };
  const Out s4{0x7FFFFFF, kM, 0x0123456, kM, 0, 0};
  const Out s5{0xABCDE, kM, 0x12345, kM, 0, 0};
  const Out s6{0x89ABCDEF, kM, 0x01234567, kM, 0, 0};
  const Out s7{0x22222222, 0x11111111, 0x44444444, 0x33333333, 0, 0};
  const Out s9{0x89ABCDEF, 0x42, 0x01234567, 0x43, 0, 0};
  const Out s10{1, kM, 0x01234567, kM, 0, 0};
  const Out s11{0x89ABCDEF, 0x5123456, 0x01234567, 0x0654321, 0, 0};
  const Out s12{0, kM, 0, kM, 0, 0};
  const Case cases[] = {
      // Layout S1 (families 0 and 1): slogCodeMap16, no override.
      {"F0 code 8", GetSuperLogData_F0, 0, S1(2, 8), With(plain, 6, 2)},
      {"F0 code 7", GetSuperLogData_F0, 0, S1(2, 7), With(plain, 5, 2)},
      {"F0 code past the table", GetSuperLogData_F0, 0, S1(2, 200), With(plain, 200, 2)},
      // Layout S2 (family 6) and S3 (family 5): the context's map, override A.
      {"F6 code 11", GetSuperLogData_F6, 0, S2(11, 0), With(plain, 6, 10)},
      {"F6 code 8", GetSuperLogData_F6, 0, S2(8, 4), With(plain, 3, 13)},
      {"F5 code 0", GetSuperLogData_F5, 0, S3(0, 4), With(plain, 20, 4)},
      {"F5 code 1", GetSuperLogData_F5, 0, S3(1, 4), With(plain, 23, 4)},
      {"F5 code 7", GetSuperLogData_F5, 0, S3(7, 4), With(plain, 3, 10)},
      {"F5 code 11", GetSuperLogData_F5, 0, S3(11, 0), With(plain, 6, 10)},
      {"F5 code 12", GetSuperLogData_F5, 0, S3(12, 0), With(plain, 7, 13)},
      {"F5 code 32", GetSuperLogData_F5, 0, S3(32, 5), With(plain, 3, 5)},
      {"F5 code 33", GetSuperLogData_F5, 0, S3(33, 5), With(plain, 14, 5)},
      {"F5 code 35", GetSuperLogData_F5, 0, S3(35, 5), With(plain, 255, 5)},
      {"F5 code past the map", GetSuperLogData_F5, 0, S3(36, 5), With(plain, 255, 5)},
      {"F5 code 255", GetSuperLogData_F5, 0, S3(255, 5), With(plain, 255, 5)},
      // Layout S4: the tables by family and version; family 4 the context's map and override A.
      {"F2 code 5", GetSuperLogData_F2, 0, S4(9, 5), With(s4, 4, 9)},
      {"F2 code past the table", GetSuperLogData_F2, 0, S4(9, 16), With(s4, 16, 9)},
      {"F3 code 19", GetSuperLogData_F3, 0, S4(9, 19), With(s4, 17, 9)},
      {"F3 code past the table", GetSuperLogData_F3, 0, S4(9, 20), With(s4, 20, 9)},
      {"F10 code 19", GetSuperLogData_F10, 0, S4(9, 19), With(s4, 17, 9)},
      {"F3V512 code 21", GetSuperLogData_F3V512, 0, S4(9, 21), With(s4, 19, 9)},
      {"F3V512 code past the table", GetSuperLogData_F3V512, 0, S4(9, 31), With(s4, 31, 9)},
      {"F11 code 20", GetSuperLogData_F11, 0, S4(9, 20), With(s4, 18, 9)},
      {"F4 code 11", GetSuperLogData_F4, 0, S4(31, 11), With(s4, 6, 10)},
      {"F4 code 12", GetSuperLogData_F4, 0, S4(0, 12), With(s4, 7, 13)},
      {"F4 code 31", GetSuperLogData_F4, 0, S4(3, 31), With(s4, 255, 3)},
      // Layout S5 (family 9): both 12-bit fields as recorded.
      {"F9", GetSuperLogData_F9, 0, S5(4095, 4094), With(s5, 4095, 4094)},
      {"F9 code 11", GetSuperLogData_F9, 0, S5(11, 0), With(s5, 11, 0)},
      // Family 8: the context's map, override B.
      {"F8 code 33", GetSuperLogData_F8, 0, S6(33, 2), With(s6, 14, 14)},
      {"F8 code 32", GetSuperLogData_F8, 2, S6(32, 2), With(s6, 3, 14)},
      {"F8 code 11", GetSuperLogData_F8, 0, S6(11, 2), With(s6, 6, 10)},
      {"F8 v1", GetSuperLogData_F8, 1, S7(12, 2), With(s7, 7, 13)},
      // Family 7: override A.
      {"F7 v15", GetSuperLogData_F7, 15, S8(33, 2), With(s6, 14, 2)},
      {"F7 v15 code 7", GetSuperLogData_F7, 15, S8(7, 2), With(s6, 3, 10)},
      {"F7 v16", GetSuperLogData_F7, 16, S9(8, 2), With(s9, 3, 13)},
      // Family 12: the first user is the big user id; override B.
      {"F12 code 32", GetSuperLogData_F12, 0, S10(32, 2), With(s10, 3, 14)},
      // Layout S11: the time at byte 16.
      {"F2V18 code 8", GetSuperLogData_F2V18, 18, S11(31, 8), With(s11, 6, 31)},
      {"F2V18 code past the table", GetSuperLogData_F2V18, 18, S11(1, 17), With(s11, 17, 1)},
      {"F3V786 code 19", GetSuperLogData_F3V786, 786, S11(31, 19), With(s11, 17, 31)},
      {"F3V786 code 7, no override", GetSuperLogData_F3V786, 786, S11(3, 7), With(s11, 5, 3)},
      // Layout S12: the id, the code and the backup number only.
      {"F2V1042", GetSuperLogData_F2V1042, 1042, S12(21, 31), With(s12, 19, 31)},
      {"F2V1042 code past the table", GetSuperLogData_F2V1042, 1042, S12(25, 0), With(s12, 25, 0)},
  };
  DeviceContext context(kM);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> buffer(c.record.size() + 1, 0xA5);
    std::copy(c.record.begin(), c.record.end(), buffer.begin() + 1);
    const SLogFields f = c.decode(buffer.data() + 1, {kM, c.version, context.slogCodeMap});
    EXPECT_EQ(f.enrollNumber1, c.out.enrollNumber1);
    EXPECT_EQ(f.enrollMachine1, c.out.enrollMachine1);
    EXPECT_EQ(f.enrollNumber2, c.out.enrollNumber2);
    EXPECT_EQ(f.enrollMachine2, c.out.enrollMachine2);
    EXPECT_EQ(f.logCode, c.out.logCode);
    EXPECT_EQ(f.backupNumber, c.out.backupNumber);
    EXPECT_EQ(f.time, kT);
    if (c.decode == GetSuperLogData_F12) {
      EXPECT_TRUE(f.carriesBigUserId);
      EXPECT_EQ(f.bigUserId, (UInt128{{0x11111111, 0x22222222, 0x33333333, 0x44444444}}));
    } else if (c.decode == GetSuperLogData_F2V1042) {
      EXPECT_TRUE(f.carriesBigUserId);
      EXPECT_EQ(f.bigUserId, (UInt128{{0x11111111, 0x22222222, 0xABCD, 0}}));
    } else {
      EXPECT_FALSE(f.carriesBigUserId);
    }
  }
}

// Every code byte of the decoders that index the context's map gives a map entry or 255, and every
// code of the constant tables a table entry or itself: nothing outside a table is read.
TEST(SuperLogRecords, EveryCodeDecodes) {
  DeviceContext context(kM);
  const SLogDecodeInput input{kM, 0, context.slogCodeMap};
  for (uint32_t code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const uint32_t mapped = code < kSlogCodeMapSize ? context.slogCodeMap[code] : 255;
    EXPECT_EQ(GetSuperLogData_F5(S3(code, 0).data(), input).logCode, mapped);
    EXPECT_EQ(GetSuperLogData_F6(S2(code, 0).data(), input).logCode, mapped);
    EXPECT_EQ(GetSuperLogData_F8(S6(code, 0).data(), input).logCode, mapped);
    if (code >= 16) {
      EXPECT_EQ(GetSuperLogData_F0(S1(0, code).data(), input).logCode, code);
    }
  }
}

}  // namespace
