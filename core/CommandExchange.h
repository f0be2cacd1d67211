// The one road of every exchange with a terminal: store lastError 5, select the machine number,
// send the command, move the blocks that go before the reply, receive the reply, test its
// status, move the blocks that follow, and store lastError 0. A failed send stores 2, a failed
// receive 3; a refusal (0 in the low 16 bits of the status) leaves 5. This is the one place
// where a link call's failure becomes a last-error code.
//
// An operation describes its commands as `Command` values and runs them on one `Exchange`, which
// holds the exchange lock from the selection until it goes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"

// Which pair of link operations carries a block: LinkSendData / LinkReceiveData or
// LinkSendBulk / LinkReceiveBulk. Fixed per command, whatever the block's size.
enum class Carrier { Data, Bulk };
enum class Direction { Send, Receive };

struct Block {
  Direction direction;
  Carrier carrier;
  void* data;
  uint32_t length;

  static Block SendData(const void* data, uint32_t length) {
    return {Direction::Send, Carrier::Data, const_cast<void*>(data), length};
  }
  static Block SendBulk(const void* data, uint32_t length) {
    return {Direction::Send, Carrier::Bulk, const_cast<void*>(data), length};
  }
  static Block ReceiveData(void* data, uint32_t length) {
    return {Direction::Receive, Carrier::Data, data, length};
  }
  static Block ReceiveBulk(void* data, uint32_t length) {
    return {Direction::Receive, Carrier::Bulk, data, length};
  }
};

struct Reply {
  uint32_t status = 0;
  uint32_t value = 0;

  // The terminal's answer is the low 16 bits of the status word; 0 means refused.
  bool Accepted() const { return (status & 0xFFFF) != 0; }
};

struct Command {
  uint32_t code;
  uint32_t p1 = 0;
  uint32_t p2 = 0;
  std::span<const Block> before = {};  // blocks moved after the command, before the reply
  std::span<const Block> after = {};   // blocks moved after an accepted reply
  uint32_t replyTimeoutMs = kStandardTimeoutMs;
  bool testStatus = true;
};

class Exchange {
 public:
  // Takes the exchange lock, stores lastError 5 and selects the machine number in the link
  // library.
  Exchange(DeviceContext& context, uint32_t machine);
  // The same inside an exchange lock that the caller holds (a connect that does more under it).
  Exchange(const ExchangeLock& held, DeviceContext& context, uint32_t machine);

  // Runs one command. False when a step failed, with lastError as the rule gives.
  bool Run(const Command& command, Reply* reply = nullptr);

  // The single steps, for operations whose later steps depend on what came before.
  bool Send(uint32_t code, uint32_t p1, uint32_t p2);
  bool Move(const Block& block);
  bool Move(std::span<const Block> blocks);
  bool Receive(Reply& reply, uint32_t timeoutMs = kStandardTimeoutMs);

  // Every step done: lastError 0, result 1.
  int32_t Succeed();

  // An argument check that fails: lastError 4, result 0.
  int32_t Invalid();

  DeviceContext& context() { return context_; }
  uint32_t machine() const { return machine_; }

 private:
  std::optional<ExchangeLock> lock_;
  DeviceContext& context_;
  uint32_t machine_;
};
