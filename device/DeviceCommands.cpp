/*
 * Carries out the controls that need one command and no data block. Arguments are checked first,
 * then one of two helpers runs the exchange: one for commands where success is the whole answer,
 * one for reads that hand the reply's value to the host. Backup number and door status run their
 * own exchange because they treat the reply differently. The model query answers from the context
 * alone, and powering on all terminals calls the link directly under the exchange lock.
 */
#include "device/DeviceCommands.h"

#include "core/CommandExchange.h"
#include "core/RouteRules.h"
#include "device/DeviceInfoRanges.h"
#include "platform/DeviceLink.h"

namespace {

// One command with no block and its reply: 1, or 0 with lastError 2, 3 or 5.
int32_t PlainExchange(DeviceContext& context, uint32_t machine, const Command& command,
                      Reply* reply = nullptr) {
  Exchange exchange(context, machine);
  // Succeed must come only after a run that worked; on failure the error left by the exchange
  // stands.
  if (!exchange.Run(command, reply)) return 0;
  return exchange.Succeed();
}

// A read whose reply value is the host's value: the value variable takes whatever the reply
// brought once one came, refused or not; it is untouched when the command did not go out.
int32_t ReadReplyValue(DeviceContext& context, uint32_t machine, const Command& command,
                       int32_t* value) {
  Exchange exchange(context, machine);
  Reply reply;
  // Starting from the caller's value lets the store below run unconditionally: without a reply it
  // writes back what was there. The pointer must therefore be checked by the caller of this
  // helper.
  reply.value = static_cast<uint32_t>(*value);
  const bool ran = exchange.Run(command, &reply);
  *value = static_cast<int32_t>(reply.value);
  if (!ran) return 0;
  return exchange.Succeed();
}

// Shared by the four clearing commands, which differ only in their code. The longer timeout gives
// the terminal up to 60 seconds to finish before it answers.
int32_t Clear(DeviceContext& context, uint32_t machine, uint32_t code) {
  return PlainExchange(context, machine, {.code = code, .replyTimeoutMs = kClearingTimeoutMs});
}

// Rows are tried in order and the first match wins, so the catch-all row must stay last; it also
// guarantees that a lookup finds a row.
struct BigIdRow {
  FamilySet families;
  VersionRule version;
  uint32_t bigIdModel;
};

// clang-format off
constexpr BigIdRow kBigIdRows[] = {
  // family            version          bigIdModel
  {Families(12),       kAnyVersion,     1},
  {Families(2, 3, 13), VersionIs(1042), 1},
  {kAnyFamily,         kAnyVersion,     0},
};
// clang-format on

}  // namespace

int32_t GetDeviceStatusImpl(DeviceContext& context, uint32_t machine, int32_t index,
                            int32_t* value) {
  // The index test is signed and must precede the cast to unsigned, which would turn -1 into
  // 4294967295 and let it through.
  if (value == nullptr || index < 1) return context.RejectArgument();
  return ReadReplyValue(context, machine,
                        {.code = kGetDeviceStatusCommand, .p1 = static_cast<uint32_t>(index)},
                        value);
}

int32_t GetDeviceInfoImpl(DeviceContext& context, uint32_t machine, int32_t index, int32_t* value) {
  if (value == nullptr) return context.RejectArgument();
  return ReadReplyValue(context, machine,
                        {.code = kGetDeviceInfoCommand, .p1 = static_cast<uint32_t>(index)}, value);
}

int32_t SetDeviceInfoImpl(DeviceContext& context, uint32_t machine, int32_t index, int32_t value) {
  // Index and value are checked together, because the allowed range depends on the index.
  if (!DeviceInfoValueAllowed(index, value)) return context.RejectArgument();
  return PlainExchange(context, machine,
                       {.code = kSetDeviceInfoCommand,
                        .p1 = static_cast<uint32_t>(index),
                        .p2 = static_cast<uint32_t>(value)});
}

int32_t EnableDeviceImpl(DeviceContext& context, uint32_t machine, int32_t flag) {
  // Enabling and disabling are separate commands without parameters, so the flag itself is not
  // sent. With testStatus off, a reply that reports a refusal still counts as success.
  const uint32_t code = flag != 0 ? kEnableDeviceCommand : kDisableDeviceCommand;
  return PlainExchange(context, machine, {.code = code, .testStatus = false});
}

int32_t PowerOffDeviceImpl(DeviceContext& context, uint32_t machine) {
  return PlainExchange(context, machine, {.code = kPowerOffDeviceCommand});
}

int32_t GetBackupNumberImpl(DeviceContext& context, uint32_t machine) {
  Exchange exchange(context, machine);
  Reply reply;
  // Failure is -1 here, not 0, because the return value carries the number itself and 0 could be
  // one.
  if (!exchange.Run({.code = kGetBackupNumberCommand}, &reply)) return -1;
  // Called for its effect on the context; its result is dropped since the reply's value is
  // returned.
  exchange.Succeed();
  return static_cast<int32_t>(reply.value);
}

int32_t ClearKeeperDataImpl(DeviceContext& context, uint32_t machine) {
  return Clear(context, machine, kClearKeeperDataCommand);
}

int32_t EmptyEnrollDataImpl(DeviceContext& context, uint32_t machine) {
  return Clear(context, machine, kEmptyEnrollDataCommand);
}

int32_t EmptyGeneralLogDataImpl(DeviceContext& context, uint32_t machine) {
  return Clear(context, machine, kEmptyGeneralLogDataCommand);
}

int32_t EmptySuperLogDataImpl(DeviceContext& context, uint32_t machine) {
  return Clear(context, machine, kEmptySuperLogDataCommand);
}

int32_t GetDoorStatusImpl(DeviceContext& context, uint32_t machine, int32_t* status) {
  if (status == nullptr) return context.RejectArgument();
  Exchange exchange(context, machine);
  Reply reply;
  if (!exchange.Run({.code = kGetDoorStatusCommand}, &reply)) return 0;
  // 0 is no door status: the call fails with lastError 5 as stored before the exchange.
  if (reply.value == 0) return 0;
  *status = static_cast<int32_t>(reply.value);
  return exchange.Succeed();
}

int32_t SetDoorStatusImpl(DeviceContext& context, uint32_t machine, int32_t status) {
  return PlainExchange(context, machine,
                       {.code = kSetDoorStatusCommand, .p1 = static_cast<uint32_t>(status)});
}

// Family 3 at version 1042 gives 1 by the second row; family 4 falls through to the last row and
// gives 0.
uint32_t BigIdModel(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kBigIdRows, family, version).bigIdModel;
}

int32_t GetDeviceModelImpl(DeviceContext& context, uint32_t* bigIdModel, uint32_t* brand,
                           uint32_t* family, uint32_t* version) {
  if (bigIdModel == nullptr || brand == nullptr || family == nullptr || version == nullptr) {
    return context.RejectArgument();
  }
  // These are the values held in the context, so the answer is only as current as they are.
  const uint32_t f = context.family;
  const uint32_t v = context.version;
  *bigIdModel = BigIdModel(f, v);
  *brand = context.brand;
  *family = f;
  *version = v;
  return context.Succeeded();
}

int32_t PowerOnAllDevicesImpl(DeviceContext& context) {
  {
    // Not an exchange of this terminal's, but a link call all the same: it must not fall between
    // the steps of another thread's exchange.
    ExchangeLock lock;
    // The inner block ends the lock's scope right after this call, before the result is recorded.
    LinkPowerOnAll();
  }
  return context.Succeeded();
}
