#include "logs/PositionedLogRead.h"

#include "core/LittleEndian.h"
#include "core/RecordListRead.h"
#include "logs/GeneralLogDownload.h"
#include "logs/GeneralLogRoutes.h"
#include "logs/PositionedLogRoutes.h"
#include "logs/SuperLogDownload.h"

namespace {

// The reply value of a refusal that names the position as invalid.
constexpr uint32_t kInvalidPosition = 1;

// The positioned read of `read`'s list with `command`: the command and the position block, the
// reply announcing n records, then (for n > 0) the split header, the parts and the echo, and the
// final reply. No records is a completed read (lastError 0): the first fetch reports the end.
int32_t ReadAtPosition(DeviceContext& context, uint32_t machine, uint32_t command,
                       const ReadDescription& read, uint32_t position1, uint32_t position2) {
  ListRead steps(context, machine, read);
  uint8_t position[8];
  WriteU32(position, position1);
  WriteU32(position + 4, position2);
  const Block before[] = {Block::SendData(position, sizeof position)};
  Reply reply;
  if (!steps.exchange().Run({.code = command, .before = before, .testStatus = false}, &reply)) {
    return 0;
  }
  if (!reply.Accepted()) return reply.value == kInvalidPosition ? context.RejectArgument() : 0;
  const uint32_t n = reply.value;
  if (n == 0) return steps.FinishWithoutEcho(0);
  if (!steps.ReceiveRecords(n)) return 0;
  return steps.Finish(n);
}

}  // namespace

int32_t ReadGeneralLogAtPosition(DeviceContext& context, uint32_t machine, uint32_t position1,
                                 uint32_t position2) {
  const PositionedReadRoute& route = FindPositionedGeneralLogRoute(context.family, context.version);
  const ReadDescription read = GeneralLogRead({}, route.recordSize, Transfer::TwoPart, true);
  return ReadAtPosition(context, machine, kGeneralLogAtPosition, read, position1, position2);
}

int32_t ReadSuperLogAtPosition(DeviceContext& context, uint32_t machine, uint32_t position1,
                               uint32_t position2) {
  const PositionedReadRoute& route = FindPositionedSuperLogRoute(context.family, context.version);
  const ReadDescription read = SuperLogRead(route.recordSize, Transfer::TwoPart, true);
  return ReadAtPosition(context, machine, kSuperLogAtPosition, read, position1, position2);
}

int32_t ReadExtendedGeneralLogAtPosition(DeviceContext& context, uint32_t machine,
                                         uint32_t position1, uint32_t position2) {
  const ReadDescription read =
      GeneralLogRead({}, kExtendedGeneralLogRecordSize, Transfer::TwoPart, true);
  return ReadAtPosition(context, machine, kExtendedGeneralLogAtPosition, read, position1,
                        position2);
}
