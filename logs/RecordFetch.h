// The frame of every record fetch: the owner and end tests, the selection of the machine number,
// the decoder on the record at the cursor, and the advance of the cursor. A fetch exchanges
// nothing with the terminal and allocates nothing.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "logs/LogReadEngine.h"
#include "platform/DeviceLink.h"

// Hands the record at the list's cursor, `recordSize` bytes, to `decode` (which writes the
// outputs) and advances the cursor. 0 with lastError 4 for a machine number other than the
// list's owner (tested first), 0 with lastError 6 at the end of the list or when the record
// would end past dataBuffer; nothing is decoded then.
template <typename Decode>
int32_t FetchRecord(DeviceContext& context, RecordList& list, uint32_t machine, uint32_t recordSize,
                    Decode&& decode) {
  if (machine != list.machine) {
    context.lastError = kErrorInvalid;
    return 0;
  }
  if (list.cursor >= list.count ||
      !RecordsFit(context, list, uint64_t{list.cursor} + 1, recordSize)) {
    context.lastError = kErrorNoRecords;
    return 0;
  }
  context.lastError = kErrorNone;
  LinkSelectMachine(machine);
  decode(list.records + size_t{list.cursor} * recordSize);
  ++list.cursor;
  return 1;
}
