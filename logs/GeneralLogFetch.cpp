#include "logs/GeneralLogFetch.h"

#include "core/DeviceTime.h"
#include "core/RecordFetch.h"
#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogRoutes.h"

namespace {

void Store(int32_t* out, uint32_t value) {
  if (out != nullptr) *out = static_cast<int32_t>(value);
}

int32_t Fetch(DeviceContext& context, uint32_t machine, uint32_t family, uint32_t version,
              GLogDecoder decode, uint32_t recordSize, const GLogOutputs& out) {
  const GLogDecodeInput input{machine, family, context.glogExtendedFormat, version, context.brand};
  return FetchRecord(context, context.glog, machine, recordSize, [&](const uint8_t* record) {
    const GLogFields f = decode(record, input);
    if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
    Store(out.extraValue, f.extraValue);
    Store(out.enrollNumber, f.enrollNumber);
    Store(out.enrollMachine, f.enrollMachine);
    Store(out.modeCode, f.modeCode);
    SplitDeviceTime(f.time, out.year, out.month, out.day, out.hour, out.minute, out.second);
    if (out.year != nullptr) *out.year += 2000;
    Store(out.extWord, f.extWord);
  });
}

}  // namespace

int32_t FetchGeneralLogRecord(DeviceContext& context, uint32_t machine, const GLogOutputs& out) {
  const uint32_t family = context.family;
  const uint32_t version = context.version;
  const GeneralLogFetchRoute& route = FindGeneralLogFetchRoute(family, version);
  return Fetch(context, machine, family, version, route.decoder.decode,
               route.recordSize.Of(version), out);
}

int32_t FetchExtendedGeneralLogRecord(DeviceContext& context, uint32_t machine,
                                      const GLogOutputs& out) {
  return Fetch(context, machine, context.family, context.version, GetGeneralLogDataExt_F8,
               kExtendedGeneralLogRecordSize, out);
}
