#include "logs/GeneralLogFetch.h"

#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogFetchFrame.h"
#include "logs/GeneralLogRoutes.h"

int32_t FetchGeneralLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                              const GLogOutputs& out) {
  const uint32_t version = context.version;
  const GeneralLogFetchRoute& route =
      FindGeneralLogFetchRoute(context.glog.fetchRoute, context.family, version);
  return route.decoder.fetch(held, context, machine, route.recordSize.Of(version), out);
}

int32_t FetchExtendedGeneralLogRecord(const ExchangeLock& held, DeviceContext& context,
                                      uint32_t machine, const GLogOutputs& out) {
  return FetchDecoded<GetGeneralLogDataExt_F8>(held, context, machine,
                                               kExtendedGeneralLogRecordSize, out);
}
