/*
 * Reads and writes one user's name in a single command exchange, with the block layout picked by
 * the route tables from the context's family and version. Both functions check their arguments
 * before they open the exchange, and report success only after Run has gone through.
 */
#include "names/UserNames.h"

#include "core/CommandExchange.h"
#include "names/NameLayout.h"
#include "names/UserNameRoutes.h"

namespace {

constexpr uint32_t kReadUserName = 282;
constexpr uint32_t kWriteUserName = 283;

}  // namespace

int32_t GetUserNameByFamily(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                            const NameOutput& name) {
  if (!context.IsValidEnrollNumber(enrollNumber) || name.IsNull()) {
    return context.RejectArgument();
  }
  const NameReply& reply = *FindGetUserNameRoute(context.family, context.version).reply;
  NameBlock block;
  Exchange exchange(context, machine);
  const Block after[] = {Block::ReceiveData(block.data(), reply.size)};
  if (!exchange.Run({.code = kReadUserName, .p1 = 0, .p2 = enrollNumber, .after = after})) {
    return 0;
  }
  // Reached only when Run succeeded, so a failed read leaves the caller's output as it was.
  name.Store(ReadNameReply(reply, block.data()));
  return exchange.Succeed();
}

int32_t SetUserNameByFamily(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                            const WCHAR* name) {
  if (!context.IsValidEnrollNumber(enrollNumber)) return context.RejectArgument();
  const SetUserNameRoute& route = FindSetUserNameRoute(context.family, context.version);
  Exchange exchange(context, machine);
  NameBlock block;
  if (BuildNameBlock(*route.block, enrollNumber, name, block) == NameBuild::kRefused) return 0;
  const Block before[] = {Block::SendBulk(block.data(), route.block->size)};
  // For user 25, family 8 sends 25 here and family 5 sends 0; BuildNameBlock gets the number
  // either way.
  const uint32_t parameter2 = route.numberInParameter ? enrollNumber : 0;
  if (!exchange.Run({.code = kWriteUserName, .p1 = 0, .p2 = parameter2, .before = before})) {
    return 0;
  }
  return exchange.Succeed();
}
