// The general-log exports: the reads of every family, family 8's extended reads, and the fetch.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "logs/GeneralLogDownload.h"
#include "logs/GeneralLogFetch.h"

namespace {

constexpr uint32_t kExtendedLogFamily = 8;

int32_t FetchGeneralLog(uint32_t machine, const GLogOutputs& out) {
  return WithContext(machine, [&](DeviceContext& context) {
    return FetchGeneralLogRecord(context, machine, out);
  });
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData(uint32_t machine, uint32_t readNewOnly) {
  return WithContext(machine, [&](DeviceContext& context) {
    context.readNewOnly = readNewOnly;
    return ReadGeneralLog(context, machine, ReadKind::NewRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData(uint32_t machine) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ReadGeneralLog(context, machine, ReadKind::AllRecords);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData_Ext(uint32_t machine, uint32_t readNewOnly) {
  return WithContext(machine, [&](DeviceContext& context) {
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

ORVEX_API int32_t ORVEX_STDCALL _GetGeneralLogData(uint32_t machine, int32_t* extraValue,
                                                   int32_t* enrollNumber, int32_t* enrollMachine,
                                                   int32_t* modeCode, int32_t* year, int32_t* month,
                                                   int32_t* day, int32_t* hour, int32_t* minute,
                                                   int32_t* second) {
  return FetchGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year, month,
                                   day, hour, minute, second});
}

ORVEX_API int32_t ORVEX_STDCALL _GetAllGLogData(uint32_t machine, int32_t* extraValue,
                                                int32_t* enrollNumber, int32_t* enrollMachine,
                                                int32_t* modeCode, int32_t* year, int32_t* month,
                                                int32_t* day, int32_t* hour, int32_t* minute,
                                                int32_t* second) {
  return FetchGeneralLog(machine, {extraValue, enrollNumber, enrollMachine, modeCode, year, month,
                                   day, hour, minute, second});
}
