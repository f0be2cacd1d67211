/*
 * Looks up the decoder and record size from the list's fetch route, the family and the version,
 * then hands both to the shared fetch frame, which calls the decoder on the record at the cursor.
 * Size and decoder come from one row, so they describe the same layout.
 */
#include "logs/SuperLogFetch.h"

#include "core/RecordFetch.h"
#include "logs/SuperLogRoutes.h"

int32_t FetchSuperLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                            const SLogOutputs& out) {
  const uint32_t version = context.version;
  const SuperLogFetchRoute& route =
      FindSuperLogFetchRoute(context.slog.fetchRoute, context.family, version);
  const SLogStore store = route.decoder.store;
  return FetchRecord(held, context, context.slog, machine, route.recordSize.Of(version),
                     [&](const uint8_t* record) { store(record, context, machine, out); });
}
