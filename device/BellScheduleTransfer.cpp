/*
 * Runs the bell schedule's read and write commands. Each call derives the layout from the
 * context's family, version and brand, then uses it both to size the block on the wire and to
 * convert it to or from the host's table.
 */
#include "device/BellScheduleTransfer.h"

#include "core/CommandExchange.h"
#include "core/DotNetMode.h"
#include "device/BellSchedule.h"

namespace {

BellLayout LayoutFor(const DeviceContext& context) {
  return BellLayoutOf(FindBellRoute(context.family, context.version), context.brand);
}

}  // namespace

int32_t GetBellTimeImpl(DeviceContext& context, uint32_t machine, int32_t* bellValue,
                        uint8_t* table) {
  uint8_t* host = BufferParameter(table);
  if (bellValue == nullptr || host == nullptr) return context.RejectArgument();
  const BellLayout layout = LayoutFor(context);
  Exchange exchange(context, machine);
  // Sized for the largest variant, 24 * 4 = 96 bytes; the layout decides how much of it is used.
  uint8_t block[kMostBellEntries * kBellEntryBytes];
  const Block before[] = {Block::ReceiveData(block, layout.BlockBytes())};
  Reply reply;
  // Seeded with the caller's value, so storing it back below changes nothing when no reply came.
  reply.value = static_cast<uint32_t>(*bellValue);
  const bool ran = exchange.Run({.code = kGetBellTimeCommand, .before = before}, &reply);
  int32_t value = static_cast<int32_t>(reply.value);
  // A failed run leaves the table untouched and the bell value uncut.
  if (ran) SpreadBellBlock(layout, block, host, value);
  *bellValue = value;
  if (!ran) return 0;
  return exchange.Succeed();
}

int32_t SetBellTimeImpl(DeviceContext& context, uint32_t machine, int32_t bellValue,
                        const uint8_t* table) {
  const uint8_t* host = BufferParameter(const_cast<uint8_t*>(table));
  if (host == nullptr) return context.RejectArgument();
  const BellLayout layout = LayoutFor(context);
  uint8_t block[kMostBellEntries * kBellEntryBytes];
  // Checked before the Exchange is built, so a refused schedule never reaches the terminal.
  if (!BuildBellBlock(layout, bellValue, host, block)) return context.RejectArgument();
  Exchange exchange(context, machine);
  const Block before[] = {Block::SendData(block, layout.BlockBytes())};
  if (!exchange.Run({.code = kSetBellTimeCommand,
                     .p1 = static_cast<uint32_t>(bellValue),
                     .before = before})) {
    return 0;
  }
  return exchange.Succeed();
}
