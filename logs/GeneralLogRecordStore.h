// One general-log decoder and the stores of its fields into the host's outputs, as one function
// that each fetch route row names: with the decoder, the date split and the stores in one body
// the compiler keeps the fields in registers instead of going through a pointer to the decoder
// and a record of its fields for every record. The frame around it (the owner and end tests, the
// selection, the cursor) is FetchRecord's, once for every decoder.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/RecordFetch.h"
#include "logs/GeneralLogFetch.h"
#include "logs/GeneralLogRecords.h"

// `kExtended`: family 8's extended fetch, the only one with an eleventh output.
template <GLogDecoder Decode, bool kExtended = false>
[[gnu::flatten]] void StoreDecodedRecord(const uint8_t* record, DeviceContext& context,
                                         uint32_t machine, const GLogOutputs& out) {
  const GLogDecodeInput input{machine, context.family, context.glogExtendedFormat, context.version,
                              context.brand};
  const GLogFields f = Decode(record, input);
  if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
  StoreOutput(out.extraValue, f.extraValue);
  StoreOutput(out.enrollNumber, f.enrollNumber);
  StoreOutput(out.enrollMachine, f.enrollMachine);
  StoreOutput(out.modeCode, f.modeCode);
  StoreRecordTime(f.time, out.year, out.month, out.day, out.hour, out.minute, out.second);
  if constexpr (kExtended) StoreOutput(out.extWord, f.extWord);
}
