// The general-log exports: the reads of every family, family 8's extended reads, and the
// fetches.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "logs/GeneralLogDownload.h"
#include "logs/GeneralLogFetch.h"
#include "logs/GeneralLogRoutes.h"

namespace {

// The common body of _GetGeneralLogData and _GetAllGLogData. Both step the one cursor of
// context.glog, so a host that mixes them gets the next record each time, not two separate passes
// over the list.
int32_t FetchGeneralLog(uint32_t machine, const GLogOutputs& out) {
  return WithContextLocked(machine, [&](const ExchangeLock& lock, DeviceContext& context) {
    return FetchGeneralLogRecord(lock, context, machine, out);
  });
}

// Family 8's extended records; any other family: 0 with nothing changed.
int32_t FetchExtendedGeneralLog(uint32_t machine, const GLogOutputs& out) {
  return WithContextLocked(machine, [&](const ExchangeLock& lock, DeviceContext& context) {
    // FetchExtendedGeneralLogRecord does not test the family, so this line is what keeps the
    // 16-byte decoder off another family's list, such as family 1's 8-byte records.
    if (context.family != kExtendedLogFamily) return 0;
    return FetchExtendedGeneralLogRecord(lock, context, machine, out);
  });
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData(uint32_t machine, uint32_t readNewOnly) {
  return WithContext(machine, [&](DeviceContext& context) {
    // Stored before the read because the engine takes the flag from the context, not as an
    // argument. With a total of 10 and a read mark of 7, nonzero asks for records 8 to 10, and 0
    // asks for 1 to 10.
    context.readNewOnly = readNewOnly;
    return ReadGeneralLog(context, machine, ReadKind::NewRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData(uint32_t machine) {
  return WithContext(machine, [&](DeviceContext& context) {
    // ReadKind::AllRecords takes the engine's branch that asks for the total alone, so a
    // readNewOnly left by an earlier call has no effect here and is not changed.
    return ReadGeneralLog(context, machine, ReadKind::AllRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData_Ext(uint32_t machine, uint32_t readNewOnly) {
  return WithContext(machine, [&](DeviceContext& context) {
    // Tested before readNewOnly is stored, so a call for another family returns 0 and leaves the
    // flag as it was.
    if (context.family != kExtendedLogFamily) return 0;
    context.readNewOnly = readNewOnly;
    return ReadExtendedGeneralLog(context, machine, ReadKind::NewRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData_Ext(uint32_t machine) {
  return WithContext(machine, [&](DeviceContext& context) {
    if (context.family != kExtendedLogFamily) return 0;
    return ReadExtendedGeneralLog(context, machine, ReadKind::AllRecords);
  });
}

// A host fetches millions of records one call at a time: each fetch export is made one function
// (flatten) with its lookup, lock, route, tests and cursor, around the call of the record's
// decoder.
ORVEX_API int32_t ORVEX_STDCALL __attribute__((flatten))
_GetGeneralLogData(uint32_t machine, int32_t* extraValue, int32_t* enrollNumber,
                   int32_t* enrollMachine, int32_t* modeCode, int32_t* year, int32_t* month,
                   int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  // The braces fill GLogOutputs by position. The pointers share one type, so a swapped pair would
  // still compile and put values in the wrong outputs; extWord, not given here, stays null.
  return FetchGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year, month,
                                   day, hour, minute, second});
}

ORVEX_API int32_t ORVEX_STDCALL __attribute__((flatten))
_GetAllGLogData(uint32_t machine, int32_t* extraValue, int32_t* enrollNumber,
                int32_t* enrollMachine, int32_t* modeCode, int32_t* year, int32_t* month,
                int32_t* day, int32_t* hour, int32_t* minute, int32_t* second) {
  // What comes out depends on the read that last filled the list, not on which of the two fetch
  // exports is called.
  return FetchGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year, month,
                                   day, hour, minute, second});
}

ORVEX_API int32_t ORVEX_STDCALL _GetGeneralLogData_Ext(uint32_t machine, int32_t* extraValue,
                                                       int32_t* enrollNumber,
                                                       int32_t* enrollMachine, int32_t* modeCode,
                                                       int32_t* year, int32_t* month, int32_t* day,
                                                       int32_t* hour, int32_t* minute,
                                                       int32_t* second, int32_t* extWord) {
  // The eleventh pointer goes to extWord, which StoreDecodedRecord stores only when kExtended is
  // true.
  return FetchExtendedGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year,
                                           month, day, hour, minute, second, extWord});
}

ORVEX_API int32_t ORVEX_STDCALL _GetAllGLogData_Ext(uint32_t machine, int32_t* extraValue,
                                                    int32_t* enrollNumber, int32_t* enrollMachine,
                                                    int32_t* modeCode, int32_t* year,
                                                    int32_t* month, int32_t* day, int32_t* hour,
                                                    int32_t* minute, int32_t* second,
                                                    int32_t* extWord) {
  return FetchExtendedGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year,
                                           month, day, hour, minute, second, extWord});
}
