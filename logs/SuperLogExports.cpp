// The super-log exports: the reads of every family and the fetch.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "logs/SuperLogDownload.h"
#include "logs/SuperLogFetch.h"

namespace {

// Common body of both fetch exports. It runs under the exchange lock because a fetch advances the
// list's cursor and may replace lastBigUserId in the context; the lock is handed down as an
// argument, so the fetch cannot be called without one.
int32_t FetchSuperLog(uint32_t machine, const SLogOutputs& out) {
  return WithContextLocked(machine, [&](const ExchangeLock& lock, DeviceContext& context) {
    return FetchSuperLogRecord(lock, context, machine, out);
  });
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _ReadSuperLogData(uint32_t machine, uint32_t readNewOnly) {
  return WithContext(machine, [&](DeviceContext& context) {
    // The flag travels in the context and not as an argument, so it has to be stored before the
    // read starts. _ReadAllSLogData leaves it as it is.
    context.readNewOnly = readNewOnly;
    return ReadSuperLog(context, machine, ReadKind::NewRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadAllSLogData(uint32_t machine) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ReadSuperLog(context, machine, ReadKind::AllRecords);
  });
}

// As the general log's fetches: the export made one function around the call of the decoder.
ORVEX_API int32_t ORVEX_STDCALL __attribute__((flatten))
_GetSuperLogData(uint32_t machine, int32_t* machineNumber, int32_t* enrollNumber1,
                 int32_t* enrollMachine1, int32_t* enrollNumber2, int32_t* enrollMachine2,
                 int32_t* logCode, int32_t* backupNumber, int32_t* year, int32_t* month,
                 int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  // The braces fill SLogOutputs by position. All thirteen pointers have the same type, so two
  // swapped names would still compile and send values to the wrong outputs.
  return FetchSuperLog(machine,
                       {machineNumber, enrollNumber1, enrollMachine1, enrollNumber2, enrollMachine2,
                        logCode, backupNumber, year, month, day, hour, minute, second});
}

// Does the same work as _GetSuperLogData. Both advance the one cursor of the super-log list, so
// mixed calls continue from each other instead of each walking the list from its start.
ORVEX_API int32_t ORVEX_STDCALL _GetAllSLogData(uint32_t machine, int32_t* machineNumber,
                                                int32_t* enrollNumber1, int32_t* enrollMachine1,
                                                int32_t* enrollNumber2, int32_t* enrollMachine2,
                                                int32_t* logCode, int32_t* backupNumber,
                                                int32_t* year, int32_t* month, int32_t* day,
                                                int32_t* hour, int32_t* minute, int32_t* second) {
  return FetchSuperLog(machine,
                       {machineNumber, enrollNumber1, enrollMachine1, enrollNumber2, enrollMachine2,
                        logCode, backupNumber, year, month, day, hour, minute, second});
}
