// The general log of a simulated terminal: records generated from their index, so that a test
// knows what each one decodes to without keeping a copy.
#pragma once

#include <cstdint>
#include <vector>

#include "standins/simulator/TerminalProfile.h"

// What record `index` (from 0) of a generated log holds.
struct GeneratedRecord {
  uint32_t time;          // DeviceTime: from 2026-01-05 07:30:00, 1019 seconds apart
  uint32_t enrollNumber;  // 1 to 60,000
  uint32_t mode;          // 0 to 3: the mode byte, the brand code's i field, bits 3-6 of the word
  uint32_t machineValue;  // the machine value of the layouts that carry one: always 1
  // The other fields of the brand and composite layouts (families 4 to 9 and 12).
  uint32_t s;             // the brand code's s field: 0, 6, 7, 1 and 9 in turn
  uint32_t k;             // the brand code's k field, 0 to 15
  uint32_t extra;         // the extra value of families 7 (24 bits) and 9
  uint32_t modeWord;      // the composite layouts' mode word: every field of it varies
  uint32_t extWord;       // the extension word of family 8's extended log
  uint32_t bigUserId[4];  // family 12's user: enrollNumber, index, 0x5A5A, 0xA5
};

constexpr uint32_t kFirstRecordTime = 820913400;  // 2026-01-05 07:30:00
constexpr uint32_t kRecordTimeStep = 1019;

GeneratedRecord GenerateRecord(uint32_t index);

// Writes record `record` in `layout` to `out` (RecordSizeOf(layout) bytes).
void WriteRecord(RecordLayout layout, const GeneratedRecord& record, uint8_t* out);

// `count` generated records back to back in `layout`.
std::vector<uint8_t> GenerateLog(RecordLayout layout, uint32_t count);
