#include "logs/GeneralLogFetch.h"

#include "core/DeviceTime.h"
#include "core/RecordFetch.h"
#include "logs/GeneralLogRoutes.h"

namespace {

void Store(int32_t* out, uint32_t value) {
  if (out != nullptr) *out = static_cast<int32_t>(value);
}

}  // namespace

int32_t FetchGeneralLogRecord(DeviceContext& context, uint32_t machine, const GLogOutputs& out) {
  const GeneralLogFetchRoute& route = FindGeneralLogFetchRoute(context.family, context.version);
  const GLogDecoder decode = route.decoder.decode;
  if (decode == nullptr) return context.RejectArgument();
  const GLogDecodeInput input{machine, context.family, context.glogExtendedFormat};
  return FetchRecord(context, context.glog, machine, route.recordSize.Of(context.version),
                     [&](const uint8_t* record) {
                       const GLogFields f = decode(record, input);
                       if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
                       Store(out.extraValue, f.extraValue);
                       Store(out.enrollNumber, f.enrollNumber);
                       Store(out.enrollMachine, f.enrollMachine);
                       Store(out.modeCode, f.modeCode);
                       SplitDeviceTime(f.time, out.year, out.month, out.day, out.hour, out.minute,
                                       out.second);
                       if (out.year != nullptr) *out.year += 2000;
                     });
}
