/*
 * Hands out one general-log record per call from context.glog, by running FetchRecord around a
 * callback that decodes the record and stores its fields. The plain fetch takes decoder and record
 * size from the route table; the extended fetch has both fixed.
 */
#include "logs/GeneralLogFetch.h"

#include "core/RecordFetch.h"
#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogRecordStore.h"
#include "logs/GeneralLogRoutes.h"

int32_t FetchGeneralLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                              const GLogOutputs& out) {
  const uint32_t version = context.version;
  const GeneralLogFetchRoute& route =
      FindGeneralLogFetchRoute(context.glog.fetchRoute, context.family, version);
  const GLogStore store = route.decoder.store;
  // The size must equal that of the read that filled the list: family 7 gives 12 at version 15.
  return FetchRecord(held, context, context.glog, machine, route.recordSize.Of(version),
                     [&](const uint8_t* record) { store(record, context, machine, out); });
}

int32_t FetchExtendedGeneralLogRecord(const ExchangeLock& held, DeviceContext& context,
                                      uint32_t machine, const GLogOutputs& out) {
  return FetchRecord(held, context, context.glog, machine, kExtendedGeneralLogRecordSize,
                     [&](const uint8_t* record) {
                       StoreDecodedRecord<GetGeneralLogDataExt_F8, true>(record, context, machine,
                                                                         out);
                     });
}
