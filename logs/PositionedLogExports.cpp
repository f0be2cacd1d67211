// The positioned-read exports of both logs and of family 8's extended general log.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "logs/GeneralLogRoutes.h"
#include "logs/PositionedLogRead.h"

// The two position values pass through unchanged. The context's family and version decide just the
// record size, and the records land in the general-log list.
ORVEX_API int32_t ORVEX_STDCALL _ReadGLogWithPos(uint32_t machine, uint32_t position1,
                                                 uint32_t position2) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ReadGeneralLogAtPosition(context, machine, position1, position2);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadSLogWithPos(uint32_t machine, uint32_t position1,
                                                 uint32_t position2) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ReadSuperLogAtPosition(context, machine, position1, position2);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ReadGLogWithPos_Ext(uint32_t machine, uint32_t position1,
                                                     uint32_t position2) {
  return WithContext(machine, [&](DeviceContext& context) {
    // The extended command is meant for one family, so any other leaves with 0 before a command is
    // sent. This test must stay here, because the read behind it uses a fixed record size and
    // looks up no route.
    if (context.family != kExtendedLogFamily) return 0;
    return ReadExtendedGeneralLogAtPosition(context, machine, position1, position2);
  });
}
