/*
 * Each function packs the backup and enrolment numbers into one parameter, checks its arguments
 * and runs a single command, with the new value as p1 and the packed user as p2. A refused
 * argument returns through RejectArgument before an Exchange is built. The result of the packing
 * is an optional, so it is dereferenced only after the check that it holds a value.
 */
#include "users/UserAttributes.h"

#include <optional>

#include "core/CommandExchange.h"
#include "users/PackedUserParameter.h"

namespace {

constexpr uint32_t kEnableUser = 269;
constexpr uint32_t kModifyPrivilege = 273;
constexpr uint32_t kModifyDuress = 292;
constexpr uint32_t kModifyDuressFamily1 = 515;

constexpr uint32_t kMostPrivilege = 4;
constexpr uint32_t kLargestDuressBackup = 9;
constexpr uint32_t kMostDuressFlag = 1;

// One command with the packed parameter and one tested reply.
int32_t RunAttributeCommand(DeviceContext& context, uint32_t machine, uint32_t code, uint32_t p1,
                            uint32_t user) {
  Exchange exchange(context, machine);
  // A failed run returns 0 without reaching Succeed, so the success path is taken only after Run
  // has accepted the exchange.
  if (!exchange.Run({.code = code, .p1 = p1, .p2 = user})) return 0;
  return exchange.Succeed();
}

}  // namespace

int32_t EnableUser(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                   uint32_t backupNumber, uint32_t enableFlag) {
  const std::optional<uint32_t> user = PackUserParameter(backupNumber, enrollNumber);
  if (!context.IsValidEnrollNumber(enrollNumber) || !user) return context.RejectArgument();
  return RunAttributeCommand(context, machine, kEnableUser, enableFlag, *user);
}

int32_t ModifyPrivilege(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                        uint32_t backupNumber, uint32_t privilege) {
  const std::optional<uint32_t> user = PackUserParameter(backupNumber, enrollNumber);
  // A privilege of 4 passes and 5 is refused, before the command is run.
  if (!context.IsValidEnrollNumber(enrollNumber) || privilege > kMostPrivilege || !user) {
    return context.RejectArgument();
  }
  return RunAttributeCommand(context, machine, kModifyPrivilege, privilege, *user);
}

int32_t ModifyDuressFP(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                       uint32_t backupNumber, uint32_t duressFlag) {
  const std::optional<uint32_t> user = PackUserParameter(backupNumber, enrollNumber);
  if (backupNumber > kLargestDuressBackup || duressFlag > kMostDuressFlag || !user) {
    return context.RejectArgument();
  }
  // Family 1 takes another command code; the parameters are the same for both codes.
  const uint32_t code = context.family == 1 ? kModifyDuressFamily1 : kModifyDuress;
  return RunAttributeCommand(context, machine, code, duressFlag, *user);
}
