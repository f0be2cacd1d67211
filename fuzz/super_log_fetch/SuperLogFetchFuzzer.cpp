// Super-log fetches of any family and version over any list: the input gives the family, the
// version, the list's count and cursor, and the records. Every fetch must stay inside what
// dataBuffer holds and every failure must leave its outputs unwritten.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/LittleEndian.h"
#include "logs/SuperLogFetch.h"
#include "logs/SuperLogRoutes.h"
#include "standins/RAVELCOM/ScriptedLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DeviceContext* context = new DeviceContext(1);
  constexpr size_t kHeader = 13;
  if (size < kHeader) return 0;
  context->family = data[0];
  context->version = ReadU32(data + 1);
  context->slog.count = ReadU32(data + 5);
  context->slog.cursor = ReadU32(data + 9);
  context->slog.machine = 1;
  size_t records = size - kHeader;
  if (records > kDataBufferSize) records = kDataBufferSize;
  // The storage holds exactly what a read would have received.
  if (!context->dataBuffer.Prepare(records)) return 0;
  if (records != 0) std::memcpy(context->dataBuffer.data(), data + kHeader, records);

  const uint32_t recordSize =
      FindSuperLogFetchRoute(context->family, context->version).recordSize.Of(context->version);
  for (int i = 0; i < 64; ++i) {
    int32_t v[13];
    std::memset(v, 0x5A, sizeof v);
    const uint32_t before = context->slog.cursor;
    const ExchangeLock lock;
    const int32_t r = FetchSuperLogRecord(
        lock, *context, 1,
        {v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, v + 12});
    if (r == 1) {
      // The record handed out ended inside what the storage holds.
      if ((uint64_t{before} + 1) * recordSize > context->dataBuffer.size()) std::abort();
      if (v[0] != 1 || v[8] < 1 || v[8] > 12 || v[9] < 1 || v[9] > 31 || v[10] > 23) std::abort();
    } else {
      for (int32_t x : v) {
        if (x != 0x5A5A5A5A) std::abort();
      }
      if (context->slog.cursor != before) std::abort();
      break;
    }
  }
  ScriptedLinkReset();
  return 0;
}
