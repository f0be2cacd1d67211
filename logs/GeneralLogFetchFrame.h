// One general-log decoder inside the fetch frame, as one function: a fetch hands out millions
// of records, and with the decoder, the date split and the stores of the outputs in one body
// the compiler keeps the outputs' null tests and the fields in registers instead of going
// through a pointer to the decoder and a record of its fields for every record.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"
#include "core/RecordFetch.h"
#include "logs/GeneralLogFetch.h"
#include "logs/GeneralLogRecords.h"

template <GLogDecoder Decode>
[[gnu::flatten]] int32_t FetchDecoded(const ExchangeLock& held, DeviceContext& context,
                                      uint32_t machine, uint32_t recordSize,
                                      const GLogOutputs& out) {
  const GLogDecodeInput input{machine, context.family, context.glogExtendedFormat, context.version,
                              context.brand};
  return FetchRecord(held, context, context.glog, machine, recordSize, [&](const uint8_t* record) {
    const GLogFields f = Decode(record, input);
    if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
    StoreOutput(out.extraValue, f.extraValue);
    StoreOutput(out.enrollNumber, f.enrollNumber);
    StoreOutput(out.enrollMachine, f.enrollMachine);
    StoreOutput(out.modeCode, f.modeCode);
    StoreRecordTime(f.time, out.year, out.month, out.day, out.hour, out.minute, out.second);
    StoreOutput(out.extWord, f.extWord);
  });
}
