// The fetch of one general-log record: the fetch frame around the route's decoder.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"

// The ten outputs of a general-log fetch, in the order of the export's parameters, and the
// eleventh of family 8's extended fetch; a null pointer is skipped.
struct GLogOutputs {
  int32_t* extraValue;
  int32_t* enrollNumber;
  int32_t* enrollMachine;
  int32_t* modeCode;
  int32_t* year;  // the full year
  int32_t* month;
  int32_t* day;
  int32_t* hour;
  int32_t* minute;
  int32_t* second;
  int32_t* extWord = nullptr;  // the extended fetch only
};

// One decoder and the stores of its fields into the outputs, made one function
// (logs/GeneralLogRecordStore.h), which each route row names.
using GLogStore = void (*)(const uint8_t* record, DeviceContext& context, uint32_t machine,
                           const GLogOutputs& out);

// Decodes the record at the general log's cursor with the decoder of the context's family and
// version (inside the exchange lock that the caller holds) and advances the cursor. 0 with
// lastError 4 for another machine number than the list's owner; 0 with lastError 6 at the end.
int32_t FetchGeneralLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                              const GLogOutputs& out);

// The same with family 8's extended decoder (16-byte records), whatever read filled the list;
// the caller checks the family.
int32_t FetchExtendedGeneralLogRecord(const ExchangeLock& held, DeviceContext& context,
                                      uint32_t machine, const GLogOutputs& out);
