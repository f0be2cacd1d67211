// The general-log record decoders of families 4 to 9 and 12, whose mode codes are not translated
// from a mode byte: families 4 to 7 build a brand code from one of two small tables chosen by the
// context's brand; family 8 (both its logs) and family 12 build a composite code from a 32-bit
// mode word; family 9 hands out a raw 4-bit field. Pure functions, as those of
// GeneralLogRecords.h.
#pragma once

#include <cstdint>

#include "logs/GeneralLogRecords.h"

// The brand code of fields s, i and k: brand 0 the full code, brand 1 the table value of i only.
// `map10` selects the 10-entry tables (else the 9-entry tables of family 4).
uint32_t BrandCode(uint32_t brand, uint32_t s, uint32_t i, uint32_t k, bool map10);

// The composite code of mode word v; `extended` adds bit 14 of v as bit 24.
uint32_t CompositeCode(uint32_t v, bool extended);

// The extra value of mode word v: its bits 15-31, or -1 when they are all ones.
uint32_t CompositeExtraValue(uint32_t v);

// 8 bytes (families 5 and 6): time, u16 enrolment number, s byte, i and k nibbles.
GLogFields GetGeneralLogData_F5(const uint8_t* record, const GLogDecodeInput& input);
// 9 bytes (family 4): time, 27-bit enrolment number with k above it, i and s nibbles.
GLogFields GetGeneralLogData_F4(const uint8_t* record, const GLogDecodeInput& input);
// Family 7: 12 bytes below version 16, 16 bytes from it.
GLogFields GetGeneralLogData_F7(const uint8_t* record, const GLogDecodeInput& input);
// Family 8: 12 bytes, or 16 bytes with a 64-bit enrolment number at version 1.
GLogFields GetGeneralLogData_F8(const uint8_t* record, const GLogDecodeInput& input);
// Family 8's extended log: 16 bytes, time, enrolment number, mode word, extension word.
GLogFields GetGeneralLogDataExt_F8(const uint8_t* record, const GLogDecodeInput& input);
// 24 bytes (family 12): time, 128-bit big user id, mode word.
GLogFields GetGeneralLogData_F12(const uint8_t* record, const GLogDecodeInput& input);
// 12 bytes (family 9): time, enrolment number, mode and machine value in one word, extra value.
GLogFields GetGeneralLogData_F9(const uint8_t* record, const GLogDecodeInput& input);
