// General-log fetches of any family and version over any list: the input gives the family, the
// version, the format, the brand and which fetch (bits 0, 1 and 2 of its sixth byte: the plain
// one or family 8's extended one), the list's count and cursor, and the records. Every fetch must
// stay inside what dataBuffer holds and every failure must leave its outputs unwritten.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/LittleEndian.h"
#include "logs/GeneralLogFetch.h"
#include "logs/GeneralLogRoutes.h"
#include "standins/RAVELCOM/ScriptedLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DeviceContext* context = new DeviceContext(1);
  constexpr size_t kHeader = 14;
  if (size < kHeader) return 0;
  context->family = data[0];
  context->version = ReadU32(data + 1);
  context->glogExtendedFormat = data[5] & 1;
  context->brand = (data[5] >> 1) & 1;
  const bool extendedFetch = (data[5] & 4) != 0;
  context->glog.count = ReadU32(data + 6);
  context->glog.cursor = ReadU32(data + 10);
  context->glog.machine = 1;
  size_t records = size - kHeader;
  if (records > kDataBufferSize) records = kDataBufferSize;
  // The storage holds exactly what a read would have received.
  if (!context->dataBuffer.Prepare(records)) return 0;
  if (records != 0) std::memcpy(context->dataBuffer.data(), data + kHeader, records);

  const uint32_t recordSize = extendedFetch
                                  ? kExtendedGeneralLogRecordSize
                                  : FindGeneralLogFetchRoute(context->family, context->version)
                                        .recordSize.Of(context->version);
  for (int i = 0; i < 64; ++i) {
    int32_t v[11];
    std::memset(v, 0x5A, sizeof v);
    const uint32_t before = context->glog.cursor;
    const GLogOutputs out{v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10};
    const ExchangeLock lock;
    const int32_t r = extendedFetch ? FetchExtendedGeneralLogRecord(lock, *context, 1, out)
                                    : FetchGeneralLogRecord(lock, *context, 1, out);
    if (r == 1) {
      // The record handed out ended inside what the storage holds.
      if ((uint64_t{before} + 1) * recordSize > context->dataBuffer.size()) std::abort();
      if (v[5] < 1 || v[5] > 12 || v[6] < 1 || v[6] > 31 || v[7] > 23) std::abort();
    } else {
      for (int32_t x : v) {
        if (x != 0x5A5A5A5A) std::abort();
      }
      if (context->glog.cursor != before) std::abort();
      break;
    }
  }
  ScriptedLinkReset();
  return 0;
}
