#include "users/UserIdList.h"

#include "core/RecordFetch.h"
#include "core/RecordListRead.h"
#include "users/UserIdRoutes.h"

namespace {

constexpr uint32_t kUserIdCommand = 274;
// Every reader asks with 274 (0, 0); the query-and-read and the ten batches then with 274 (1,
// total). There is no new-records read, no start block, no echo and no final reply.
constexpr ReadCommands kUserIdCommands{0, kUserIdCommand, kUserIdCommand, MarkTiming::AfterAccepted,
                                       StartCarrier::Parameters};
constexpr uint32_t kBatchCount = 10;

ReadDescription UserIdRead(uint32_t recordSize) {
  return {.list = &DeviceContext::userIds,
          .commands = kUserIdCommands,
          .recordSize = recordSize,
          .transfer = Transfer::OnePart,
          .echo = false};
}

// The number of entries, then 274 (1, total) and one block of the n announced.
int32_t QueryAndRead(ListRead& steps) {
  Reply reply;
  if (!steps.exchange().Run({.code = kUserIdCommand}, &reply)) return 0;
  if (reply.value == 0) return steps.Empty();
  if (!steps.RequestRecords(1, reply.value, reply)) return 0;
  const uint32_t n = reply.value;
  if (!steps.ReceiveRecords(n)) return 0;
  return steps.FinishWithoutReply(n);
}

// One command; then replies, each announcing a batch that follows it, until one announces none.
int32_t BatchStream(ListRead& steps) {
  Exchange& exchange = steps.exchange();
  if (!exchange.Send(kUserIdCommand, 0, 0)) return 0;
  uint64_t total = 0;
  for (;;) {
    Reply reply;
    if (!exchange.Receive(reply) || !reply.Accepted()) return 0;
    if (reply.value == 0) break;
    if (!steps.ReceiveBatch(total, reply.value)) return 0;
    total += reply.value;
  }
  if (total == 0) return steps.Empty();
  return steps.FinishWithoutReply(static_cast<uint32_t>(total));
}

// The number of entries T, then 274 (1, T) and exactly ten batch replies, each followed by its
// batch unless it announces none. The count is the sum of the ten, which need not be T.
int32_t TenBatches(ListRead& steps) {
  Exchange& exchange = steps.exchange();
  Reply reply;
  if (!exchange.Run({.code = kUserIdCommand}, &reply)) return 0;
  if (reply.value == 0) return steps.Empty();
  if (!exchange.Send(kUserIdCommand, 1, reply.value)) return 0;
  uint64_t total = 0;
  for (uint32_t batch = 0; batch < kBatchCount; ++batch) {
    if (!exchange.Receive(reply) || !reply.Accepted()) return 0;
    if (reply.value == 0) continue;
    if (!steps.ReceiveBatch(total, reply.value)) return 0;
    total += reply.value;
  }
  return steps.FinishWithoutReply(static_cast<uint32_t>(total));
}

void Store(uint32_t* out, uint32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace

int32_t ReadAllUserIds(DeviceContext& context, uint32_t machine) {
  const UserIdRoute& route = FindUserIdRoute(context.family, context.version);
  const ReadDescription read = UserIdRead(route.recordSize);
  ListRead steps(context, machine, read);
  switch (route.reader) {
    case UserIdReader::QueryAndRead:
      return QueryAndRead(steps);
    case UserIdReader::BatchStream:
      return BatchStream(steps);
    case UserIdReader::TenBatches:
      return TenBatches(steps);
  }
  return 0;
}

int32_t FetchUserId(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                    const UserIdOutputs& out) {
  const UserIdRoute& route =
      FindUserIdRoute(context.userIds.fetchRoute, context.family, context.version);
  return FetchRecord(held, context, context.userIds, machine, route.recordSize,
                     [&](const uint8_t* entry) {
                       const UserIdFields f = route.decode(entry, machine);
                       if (f.carriesBigUserId) context.lastBigUserId = f.bigUserId;
                       Store(out.enrollNumber, f.enrollNumber);
                       Store(out.machine, f.machine);
                       Store(out.backupNumber, f.backupNumber);
                       Store(out.privilege, f.privilege);
                       Store(out.enableValue, f.enableValue);
                     });
}
