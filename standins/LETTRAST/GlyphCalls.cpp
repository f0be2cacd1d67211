/*
 * Holds one process-wide record of calls, written through the glyph_calls functions and read back
 * through the extern "C" ones. Each function takes the record's lock for its whole body, so a
 * reader sees no half-written entry. Texts, font records and images are copied in and out, so
 * neither side keeps a pointer into the other's memory. An operation's entry holds its last call
 * only, while the counts add up until GlyphCallsReset.
 */
#include "standins/LETTRAST/GlyphCalls.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/GlyphLibrary.h"
#include "standins/LETTRAST/GlyphCallRecord.h"

namespace {

constexpr uint32_t kOps = 11;  // ordinals 1 to 10

struct OpRecord {
  uint32_t calls = 0;
  bool hasText = false;
  WideString text;
  int32_t cells = 0;
};

struct CallRecord {
  std::mutex lock;
  OpRecord ops[kOps];
  uint32_t allCalls = 0;
  int32_t flags = 0;
  std::vector<uint8_t> fontRecord;
  bool dumped = false;
  int32_t dumpRows = 0;
  int32_t dumpCols = 0;
  std::vector<uint8_t> dumpImage;
};

// Built at the first call, which C++ makes thread-safe for a local static. The mutex is not
// recursive, so a function that holds it must not call another that locks.
CallRecord& Record() {
  static CallRecord record;
  return record;
}

}  // namespace

namespace glyph_calls {

void Note(uint32_t op, const WCHAR* text, int32_t cells) {
  // Slot 0 stays unused, because GlyphCallCount takes op 0 to mean the total.
  if (op == 0 || op >= kOps) return;
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  OpRecord& entry = record.ops[op];
  ++entry.calls;
  ++record.allCalls;
  entry.hasText = text != nullptr;
  entry.text = text != nullptr ? WideString(text) : WideString();
  entry.cells = cells;
}

void NoteFlags(int32_t flags) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  record.flags = flags;
}

void NoteFontRecord(const void* fontRecord) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  // Cleared before the null check, so that a call without a record does not leave the previous
  // call's bytes behind.
  record.fontRecord.clear();
  if (fontRecord == nullptr) return;
  const auto* bytes = static_cast<const uint8_t*>(fontRecord);
  record.fontRecord.assign(bytes, bytes + font_record::kSize);
}

void NoteDump(int32_t rows, int32_t cols, const void* image) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  record.dumped = true;
  record.dumpRows = rows;
  record.dumpCols = cols;
  record.dumpImage.clear();
  if (rows <= 0 || cols <= 0 || image == nullptr) return;
  const auto* bytes = static_cast<const uint8_t*>(image);
  // Widened before multiplying: 50000 by 50000 is 2500000000, more than an int32_t holds.
  record.dumpImage.assign(bytes, bytes + static_cast<size_t>(rows) * static_cast<size_t>(cols));
}

}  // namespace glyph_calls

extern "C" {

void GlyphCallsReset(void) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  // Reset field by field, since a struct with a mutex cannot be assigned.
  for (OpRecord& entry : record.ops)
    entry = OpRecord{};
  record.allCalls = 0;
  record.flags = 0;
  record.fontRecord.clear();
  record.dumped = false;
  record.dumpRows = record.dumpCols = 0;
  record.dumpImage.clear();
}

uint32_t GlyphCallCount(uint32_t op) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  if (op == 0) return record.allCalls;
  return op < kOps ? record.ops[op].calls : 0;
}

int32_t GlyphLastText(uint32_t op, WCHAR* text, int32_t room) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  if (op == 0 || op >= kOps || record.ops[op].calls == 0) return -1;
  const WideString& last = record.ops[op].text;
  if (text != nullptr && room > 0) {
    // One unit is kept for the terminator: with a text of 5 units and room 3, n is 2, text[2]
    // becomes 0 and the result is still 5.
    const size_t n = std::min(last.size(), static_cast<size_t>(room - 1));
    std::copy(last.begin(), last.begin() + static_cast<long>(n), text);
    text[n] = 0;
  }
  return static_cast<int32_t>(last.size());
}

int32_t GlyphLastCells(uint32_t op) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  return op > 0 && op < kOps ? record.ops[op].cells : 0;
}

int32_t GlyphLastFlags(void) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  return record.flags;
}

int32_t GlyphLastFontRecord(uint8_t* fontRecord, int32_t size) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  if (fontRecord == nullptr || size <= 0) return 0;
  const size_t n = std::min(record.fontRecord.size(), static_cast<size_t>(size));
  std::memcpy(fontRecord, record.fontRecord.data(), n);
  return static_cast<int32_t>(n);
}

int32_t GlyphLastDump(int32_t* rows, int32_t* cols, uint8_t* image, int32_t room) {
  CallRecord& record = Record();
  std::lock_guard<std::mutex> hold(record.lock);
  if (!record.dumped) return -1;
  if (rows != nullptr) *rows = record.dumpRows;
  if (cols != nullptr) *cols = record.dumpCols;
  if (image != nullptr && room > 0) {
    std::memcpy(image, record.dumpImage.data(),
                std::min(record.dumpImage.size(), static_cast<size_t>(room)));
  }
  // The full size even when room cut the copy, so a call with a null image can ask for it first. A
  // dump noted without an image gives 0, unlike the -1 for no dump.
  return static_cast<int32_t>(record.dumpImage.size());
}

}  // extern "C"
