// The frame of every record fetch: the owner and end tests, the selection of the machine number,
// the decoder on the record at the cursor, and the advance of the cursor. A fetch exchanges
// nothing with the terminal and allocates nothing; it runs inside the exchange lock (its export
// takes it with WithContextLocked), since it selects the number and moves the list's cursor.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/DeviceTime.h"
#include "core/ExchangeLock.h"
#include "core/RecordListRead.h"
#include "platform/DeviceLink.h"

// Hands the record at the list's cursor, `recordSize` bytes, to `decode` (which writes the
// outputs) and advances the cursor. 0 with lastError 4 for a machine number other than the
// list's owner (tested first), 0 with lastError 6 at the end of the list or when the record
// would end past what the last read received; nothing is decoded then.
template <typename Decode>
int32_t FetchRecord(const ExchangeLock&, DeviceContext& context, RecordList& list, uint32_t machine,
                    uint32_t recordSize, Decode&& decode) {
  if (machine != list.machine) return context.RejectArgument();
  if (list.cursor >= list.count || !RecordsHeld(context, uint64_t{list.cursor} + 1, recordSize)) {
    return context.NoMoreRecords();
  }
  LinkSelectMachine(machine);
  decode(context.dataBuffer.data() + size_t{list.cursor} * recordSize);
  ++list.cursor;
  return context.Succeeded();
}

// A decoded field stored in one of the host's outputs; a null output is skipped.
inline void StoreOutput(int32_t* out, uint32_t value) {
  if (out != nullptr) *out = static_cast<int32_t>(value);
}

// A record's time split into the host's outputs, the year as the full year; null outputs are
// skipped.
inline void StoreRecordTime(DeviceTime time, int32_t* year, int32_t* month, int32_t* day,
                            int32_t* hour, int32_t* minute, int32_t* second) {
  int32_t yy = 0;
  SplitDeviceTime(time, &yy, month, day, hour, minute, second);
  if (year != nullptr) *year = yy + 2000;
}
