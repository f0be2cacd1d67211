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
  uint32_t mode;          // 0 to 3: the mode byte, the brand code's i field or the mode word
  uint32_t machineValue;  // the machine value of the layouts that carry one: always 1
};

constexpr uint32_t kFirstRecordTime = 820913400;  // 2026-01-05 07:30:00
constexpr uint32_t kRecordTimeStep = 1019;

GeneratedRecord GenerateRecord(uint32_t index);

// The mode word of the composite layouts for `mode`: the table index in bits 3-6, the rest 0.
uint32_t CompositeModeWord(uint32_t mode);

// Writes record `record` in `layout` to `out` (RecordSizeOf(layout) bytes).
void WriteRecord(RecordLayout layout, const GeneratedRecord& record, uint8_t* out);

// `count` generated records back to back in `layout`.
std::vector<uint8_t> GenerateLog(RecordLayout layout, uint32_t count);
