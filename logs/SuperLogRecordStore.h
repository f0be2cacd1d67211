// One super-log decoder and the stores of its fields into the host's outputs, as one function
// that each fetch route row names (as for the general log): nothing goes through a pointer to the
// decoder and a record of its fields for every record. The frame around it is FetchRecord's.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/RecordFetch.h"
#include "logs/SuperLogFetch.h"
#include "logs/SuperLogRecords.h"

template <SLogDecoder Decode>
[[gnu::flatten]] void StoreDecodedSuperRecord(const uint8_t* record, DeviceContext& context,
                                              uint32_t machine, const SLogOutputs& out) {
  const SLogDecodeInput input{machine, context.version, context.slogCodeMap};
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
}
