// One super-log decoder inside the fetch frame, as one function: with the decoder, the date
// split and the stores of the outputs in one body, nothing goes through a pointer to the
// decoder and a record of its fields for every record (as for the general log).
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"
#include "core/RecordFetch.h"
#include "logs/SuperLogFetch.h"
#include "logs/SuperLogRecords.h"

template <SLogDecoder Decode>
[[gnu::flatten]] int32_t FetchSuperDecoded(const ExchangeLock& held, DeviceContext& context,
                                           uint32_t machine, uint32_t recordSize,
                                           const SLogOutputs& out) {
  const SLogDecodeInput input{machine, context.version, context.slogCodeMap};
  return FetchRecord(held, context, context.slog, machine, recordSize, [&](const uint8_t* record) {
    const SLogFields f = Decode(record, input);
    if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
    StoreOutput(out.machineNumber, machine);
    StoreOutput(out.enrollNumber1, f.enrollNumber1);
    StoreOutput(out.enrollMachine1, f.enrollMachine1);
    StoreOutput(out.enrollNumber2, f.enrollNumber2);
    StoreOutput(out.enrollMachine2, f.enrollMachine2);
    StoreOutput(out.logCode, f.logCode);
    StoreOutput(out.backupNumber, f.backupNumber);
    StoreRecordTime(f.time, out.year, out.month, out.day, out.hour, out.minute, out.second);
  });
}
