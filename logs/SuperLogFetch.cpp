#include "logs/SuperLogFetch.h"

#include "logs/SuperLogRoutes.h"

int32_t FetchSuperLogRecord(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                            const SLogOutputs& out) {
  const uint32_t version = context.version;
  const SuperLogFetchRoute& route =
      FindSuperLogFetchRoute(context.slog.fetchRoute, context.family, version);
  return route.decoder.fetch(held, context, machine, route.recordSize.Of(version), out);
}
