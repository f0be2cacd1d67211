#include "logs/SuperLogFetch.h"

#include "core/DeviceTime.h"
#include "core/RecordFetch.h"
#include "logs/SuperLogRoutes.h"

namespace {

void Store(int32_t* out, uint32_t value) {
  if (out != nullptr) *out = static_cast<int32_t>(value);
}

}  // namespace

int32_t FetchSuperLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                            const SLogOutputs& out) {
  const uint32_t version = context.version;
  const SuperLogFetchRoute& route =
      FindSuperLogFetchRoute(context.slog.fetchRoute, context.family, version);
  const SLogDecoder decode = route.decoder.decode;
  const SLogDecodeInput input{machine, version, context.slogCodeMap};
  return FetchRecord(held, context, context.slog, machine, route.recordSize.Of(version),
                     [&](const uint8_t* record) {
                       const SLogFields f = decode(record, input);
                       if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
                       Store(out.machineNumber, machine);
                       Store(out.enrollNumber1, f.enrollNumber1);
                       Store(out.enrollMachine1, f.enrollMachine1);
                       Store(out.enrollNumber2, f.enrollNumber2);
                       Store(out.enrollMachine2, f.enrollMachine2);
                       Store(out.logCode, f.logCode);
                       Store(out.backupNumber, f.backupNumber);
                       SplitDeviceTime(f.time, out.year, out.month, out.day, out.hour, out.minute,
                                       out.second);
                       if (out.year != nullptr) *out.year += 2000;
                     });
}
