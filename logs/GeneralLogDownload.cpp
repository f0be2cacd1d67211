/*
 * Describes a general-log read and hands it to ReadRecordList. The plain log takes its record
 * size, transfer and echo from the route for the context's family and version, while the extended
 * log has fixed ones. Both carry SetGeneralLogFormat as their completed handler.
 */
#include "logs/GeneralLogDownload.h"

#include "logs/GeneralLogRoutes.h"

// Writes 0 for a value other than 1000, so the mark of an earlier read does not linger.
void SetGeneralLogFormat(DeviceContext& context, const Reply& finalReply) {
  context.glogExtendedFormat = finalReply.value == 1000 ? 1 : 0;
}

ReadDescription GeneralLogRead(const ReadCommands& commands, uint32_t recordSize, Transfer transfer,
                               bool echo) {
  return {.list = &DeviceContext::glog,
          .commands = commands,
          .recordSize = recordSize,
          .transfer = transfer,
          .echo = echo,
          .completed = SetGeneralLogFormat};
}

int32_t ReadGeneralLog(DeviceContext& context, uint32_t machine, ReadKind kind) {
  const GeneralLogReadRoute& route = FindGeneralLogReadRoute(context.family, context.version);
  const ReadDescription read =
      GeneralLogRead(kGeneralLogCommands, route.recordSize, route.transfer, route.echo);
  return ReadRecordList(context, machine, read, kind);
}

int32_t ReadExtendedGeneralLog(DeviceContext& context, uint32_t machine, ReadKind kind) {
  const ReadDescription read = GeneralLogRead(
      kExtendedGeneralLogCommands, kExtendedGeneralLogRecordSize, Transfer::TwoPart, true);
  return ReadRecordList(context, machine, read, kind);
}
