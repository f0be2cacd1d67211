/*
 * Carries out commands on the selected machine's link and records in the context how far they got.
 * The constructor stores the refusal code first, failed link calls overwrite it, and Succeed
 * clears it, so an operation calls Succeed only after its last step. Run chains the single steps
 * and stops at the first that fails.
 */
#include "core/CommandExchange.h"

#include "platform/DeviceLink.h"

Exchange::Exchange(DeviceContext& context, uint32_t machine)
    : lock_(std::in_place), context_(context), machine_(machine) {
  context_.lastError = kErrorRefused;
  LinkSelectMachine(machine);
}

// lock_ stays empty here, so the caller's lock must outlive this object.
Exchange::Exchange(const ExchangeLock&, DeviceContext& context, uint32_t machine)
    : context_(context), machine_(machine) {
  context_.lastError = kErrorRefused;
  LinkSelectMachine(machine);
}

bool Exchange::Send(uint32_t code, uint32_t p1, uint32_t p2) {
  if (LinkSendCommand(code, p1, p2, kStandardTimeoutMs) != 0) return true;
  context_.lastError = kErrorSend;
  return false;
}

bool Exchange::Move(const Block& block) {
  int32_t moved = 0;
  if (block.direction == Direction::Send) {
    moved = block.carrier == Carrier::Bulk ? LinkSendBulk(block.data, block.length)
                                           : LinkSendData(block.data, block.length);
    if (moved == 0) context_.lastError = kErrorSend;
  } else {
    moved = block.carrier == Carrier::Bulk
                ? LinkReceiveBulk(block.data, block.length, kStandardTimeoutMs)
                : LinkReceiveData(block.data, block.length, kStandardTimeoutMs);
    if (moved == 0) context_.lastError = kErrorReceive;
  }
  return moved != 0;
}

// Blocks move in order up to the first failure; an empty span counts as success, so a command
// without blocks needs no special case.
bool Exchange::Move(std::span<const Block> blocks) {
  for (const Block& block : blocks) {
    if (!Move(block)) return false;
  }
  return true;
}

bool Exchange::Receive(Reply& reply, uint32_t timeoutMs) {
  if (LinkReceiveReply(&reply.status, &reply.value, timeoutMs) != 0) return true;
  context_.lastError = kErrorReceive;
  return false;
}

bool Exchange::Run(const Command& command, Reply* reply) {
  Reply local;
  Reply& r = reply != nullptr ? *reply : local;
  if (!Send(command.code, command.p1, command.p2)) return false;
  if (!Move(command.before)) return false;
  if (!Receive(r, command.replyTimeoutMs)) return false;
  // No error is stored here because the constructor's refusal code still stands. A status of
  // 0x00010000 is refused, since its low 16 bits are 0.
  if (command.testStatus && !r.Accepted()) return false;
  return Move(command.after);
}

int32_t Exchange::Succeed() {
  return context_.Succeeded();
}

int32_t Exchange::Invalid() {
  return context_.RejectArgument();
}
