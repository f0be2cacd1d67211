/*
 * Describes a super-log read by record size, transfer and echo, and runs the route's description
 * on the shared read engine. The positioned read builds its description here too, but with its own
 * route's size.
 */
#include "logs/SuperLogDownload.h"

#include "logs/SuperLogRoutes.h"

ReadDescription SuperLogRead(uint32_t recordSize, Transfer transfer, bool echo) {
  return {.list = &DeviceContext::slog,
          .commands = kSuperLogCommands,
          .recordSize = recordSize,
          .transfer = transfer,
          .echo = echo};
}

int32_t ReadSuperLog(DeviceContext& context, uint32_t machine, ReadKind kind) {
  const SuperLogReadRoute& route = FindSuperLogReadRoute(context.family, context.version);
  return ReadRecordList(context, machine,
                        SuperLogRead(route.recordSize, route.transfer, route.echo), kind);
}
