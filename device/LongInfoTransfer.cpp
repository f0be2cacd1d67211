/*
 * Moves a whole long-info table between the host's array and the terminal. Both directions settle
 * the table's shape from the kind and the context's family and version, and refuse bad arguments
 * before an exchange exists. A read then receives the block and decodes it; a write encodes and
 * checks the block before sending it. One decision on kind 3's value fields must feed both shape
 * and conversion, since it sets how many elements a word takes.
 */
#include "device/LongInfoTransfer.h"

#include <optional>

#include "core/CommandExchange.h"
#include "core/DotNetMode.h"
#include "core/RouteRules.h"
#include "device/LongInfoTables.h"
#include "platform/LocalClock.h"

namespace {

struct LongInfoCommands {
  FamilySet families;
  VersionRule version;
  uint32_t read;
  uint32_t write;
};

// clang-format off
constexpr LongInfoCommands kCommandRows[] = {
  // family      version      read                         write
  {Families(1),  kAnyVersion, kGetDeviceLongInfoCommandF1, kSetDeviceLongInfoCommandF1},
  {kAnyFamily,   kAnyVersion, kGetDeviceLongInfoCommand,   kSetDeviceLongInfoCommand},
};
// clang-format on

const LongInfoCommands& CommandsFor(uint32_t family, uint32_t version) {
  // The family 1 row has to stay ahead of the catch-all row, which matches family 1 too.
  return FirstMatchingRow(kCommandRows, family, version);
}

}  // namespace

int32_t GetDeviceLongInfoImpl(DeviceContext& context, uint32_t machine, uint32_t kind,
                              int32_t* array) {
  const uint32_t family = context.family;
  const uint32_t version = context.version;
  const bool carries = CarriesKind3Values(family, version);
  const std::optional<LongInfoShape> shape = LongInfoShapeOf(kind, carries);
  int32_t* host = BufferParameter(array);
  if (!shape || host == nullptr) return context.RejectArgument();
  Exchange exchange(context, machine);
  uint8_t block[kLargestLongInfoBlock];
  const Block after[] = {Block::ReceiveBulk(block, shape->blockBytes)};
  if (!exchange.Run({.code = CommandsFor(family, version).read, .p1 = kind, .after = after}))
    return 0;
  // Runs after the exchange, so a failed read leaves the host's array untouched.
  DecodeLongInfo(kind, carries, block, host);
  return exchange.Succeed();
}

int32_t SetDeviceLongInfoImpl(DeviceContext& context, uint32_t machine, uint32_t kind,
                              const int32_t* array) {
  const uint32_t family = context.family;
  const uint32_t version = context.version;
  const LongInfoWriteRules rules{family, CarriesKind3Values(family, version),
                                 CurrentLocalTime().year % 100};
  const std::optional<LongInfoShape> shape = LongInfoShapeOf(kind, rules.carriesKind3Values);
  const int32_t* host = BufferParameter(const_cast<int32_t*>(array));
  if (!shape || host == nullptr) return context.RejectArgument();
  uint8_t block[kLargestLongInfoBlock];
  // A failed check can leave the block partly built, so it is dropped here, before the exchange is
  // made.
  if (!EncodeLongInfo(kind, rules, host, block)) return context.RejectArgument();

  Exchange exchange(context, machine);
  const Block after[] = {Block::SendBulk(block, shape->blockBytes)};
  if (!exchange.Run({.code = CommandsFor(family, version).write, .p1 = kind, .after = after}))
    return 0;
  Reply stored;
  // This second reply follows the block: accepting the command is not enough, the terminal must
  // accept the data as well.
  if (!exchange.Receive(stored) || !stored.Accepted()) return 0;
  return exchange.Succeed();
}
