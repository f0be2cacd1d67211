// The fetch of one super-log record: the fetch frame around the route's decoder.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"

// The thirteen outputs of a super-log fetch, in the order of the export's parameters; a null
// pointer is skipped.
struct SLogOutputs {
  int32_t* machineNumber;
  int32_t* enrollNumber1;
  int32_t* enrollMachine1;
  int32_t* enrollNumber2;
  int32_t* enrollMachine2;
  int32_t* logCode;
  int32_t* backupNumber;
  int32_t* year;  // the full year
  int32_t* month;
  int32_t* day;
  int32_t* hour;
  int32_t* minute;
  int32_t* second;
};

// One decoder and the stores of its fields into the outputs, made one function
// (logs/SuperLogRecordStore.h), which each route row names.
using SLogStore = void (*)(const uint8_t* record, DeviceContext& context, uint32_t machine,
                           const SLogOutputs& out);

// Decodes the record at the super log's cursor with the decoder of the context's family and
// version and advances the cursor. 0 with lastError 4 for another machine number than the
// list's owner; 0 with lastError 6 at the end.
int32_t FetchSuperLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                            const SLogOutputs& out);
