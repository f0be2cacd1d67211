// The general-log record decoders of the families whose mode code comes from the record's mode
// byte through a mode table: families 0, 1, 2, 3, 10, 11 and 13 (those of the other families are
// in GeneralLogBrandRecords.h). Each is a pure function from the record's bytes (little-endian,
// unaligned) to the four decoded values, the record's DeviceTime and, for the layouts that carry
// one, the big user id. The fetch frame does the rest.
#pragma once

#include <cstdint>

#include "core/DeviceTime.h"
#include "core/UInt128.h"

struct GLogFields {
  uint32_t extraValue = 0;
  uint32_t enrollNumber = 0;
  uint32_t enrollMachine = 0;
  uint32_t modeCode = 0;
  DeviceTime time = 0;
  uint32_t extWord = 0;  // family 8's extended records only
  bool carriesBigUserId = false;
  UInt128 bigUserId;
};

// What a decoder needs besides the record.
struct GLogDecodeInput {
  uint32_t machine;         // the fetch's machine number
  uint32_t family;          // the context's family (one decoder serves two)
  uint32_t extendedFormat;  // glogExtendedFormat: 0 the plain rule, 1 the extended form
  uint32_t version = 0;     // the context's version (the layout of families 7 and 8)
  uint32_t brand = 0;       // the context's brand (the brand codes)
};

using GLogDecoder = GLogFields (*)(const uint8_t* record, const GLogDecodeInput& input);

// 8 bytes: time, u16 enrolment number, mode byte, extra byte.
GLogFields GetGeneralLogData_F0(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F1(const uint8_t* record, const GLogDecodeInput& input);
// 9 bytes: time, 27-bit enrolment number with 5 bits x above it, mode byte.
GLogFields GetGeneralLogData_F2(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F3(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F10(const uint8_t* record, const GLogDecodeInput& input);
// 13 bytes: as the 9-byte layout, then a u32 machine value.
GLogFields GetGeneralLogData_F11(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F3V512(const uint8_t* record, const GLogDecodeInput& input);
// 13 bytes: a 64-bit user id, then the time and the mode byte.
GLogFields GetGeneralLogData_F2V18(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F3V786(const uint8_t* record, const GLogDecodeInput& input);
// 16 bytes: time, 80-bit big user id, the mode byte and X packed with its top 16 bits.
GLogFields GetGeneralLogData_F2V1042(const uint8_t* record, const GLogDecodeInput& input);
GLogFields GetGeneralLogData_F3V1042(const uint8_t* record, const GLogDecodeInput& input);
// 12 bytes: time, u32 enrolment number, X and a flag nibble, machine value, mode byte.
GLogFields GetGeneralLogData_F3V545(const uint8_t* record, const GLogDecodeInput& input);
