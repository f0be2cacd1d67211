/*
 * Moves the 128-bit id between the context's lastBigUserId, its 16-byte block form and its three
 * text forms. A get optionally refreshes lastBigUserId from the terminal and then formats it; a
 * set parses one text into it and then optionally sends it. Both take the exchange lock before
 * touching lastBigUserId and pass that lock on to the Exchange.
 */
#include "users/BigUserId.h"

#include "core/CommandExchange.h"
#include "core/LittleEndian.h"
#include "platform/OleAllocation.h"
#include "users/UInt128Text.h"

namespace {

constexpr uint32_t kGetBigUserId = 498;
constexpr uint32_t kSetBigUserId = 499;
constexpr uint32_t kBigUserIdBytes = 16;

// Indexed in step with the decimal, hexadecimal and base-36 pointers in both functions, so the
// orders must agree.
constexpr uint32_t kTextRadixes[3] = {10, 16, 36};

// Word 0, the least significant, comes from bytes 0 to 3 and word 3 from bytes 12 to 15;
// WriteBigUserId mirrors this.
UInt128 ReadBigUserId(const uint8_t* bytes) {
  UInt128 id;
  for (int i = 0; i < 4; ++i)
    id.words[i] = ReadU32(bytes + 4 * i);
  return id;
}

void WriteBigUserId(const UInt128& id, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i)
    WriteU32(bytes + 4 * i, id.words[i]);
}

// The set without a text to read: it keeps the 5 that is stored before an exchange, though no
// exchange follows.
int32_t NoBigUserIdText(DeviceContext& context) {
  context.lastError = kErrorRefused;
  return 0;
}

// Makes the three texts of `id` and hands them out; false, with nothing handed out, when a
// string cannot be had.
bool HandOutTexts(const UInt128& id, BSTR* const outputs[3]) {
  // Starting from null lets the failure path free all three entries, because SysFreeString ignores
  // a null.
  BSTR made[3] = {};
  for (int i = 0; i < 3; ++i) {
    WCHAR digits[kMostUInt128Digits];
    const size_t length = WriteUInt128Digits(id, kTextRadixes[i], digits);
    made[i] = AllocateBstrLen(digits, static_cast<UINT>(length));
    if (made[i] == nullptr) {
      for (BSTR text : made)
        SysFreeString(text);
      return false;
    }
  }
  // Stored only once all three strings exist, so the host never receives a partial set.
  for (int i = 0; i < 3; ++i)
    *outputs[i] = made[i];
  return true;
}

}  // namespace

int32_t GetLastBigUserIdAsString(DeviceContext& context, uint32_t machine, uint32_t localOnly,
                                 BSTR* decimal, BSTR* hexadecimal, BSTR* base36) {
  if (decimal == nullptr || hexadecimal == nullptr || base36 == nullptr) {
    return context.RejectArgument();
  }
  BSTR* const outputs[3] = {decimal, hexadecimal, base36};
  ExchangeLock lock;
  if (localOnly != 0) {
    if (!HandOutTexts(context.lastBigUserId, outputs)) return 0;
    return context.Succeeded();
  }
  Exchange exchange(lock, context, machine);
  // Cleared before the exchange, so a failed fetch leaves 0 here and not the previous id.
  context.lastBigUserId = UInt128{};
  uint8_t block[kBigUserIdBytes];
  const Block after[] = {Block::ReceiveData(block, sizeof block)};
  if (!exchange.Run({.code = kGetBigUserId, .after = after})) return 0;
  context.lastBigUserId = ReadBigUserId(block);
  if (!HandOutTexts(context.lastBigUserId, outputs)) return 0;
  return exchange.Succeed();
}

int32_t SetLastBigUserIdAsString(DeviceContext& context, uint32_t machine, uint32_t localOnly,
                                 const BSTR* decimal, const BSTR* hexadecimal, const BSTR* base36) {
  const BSTR* const texts[3] = {decimal, hexadecimal, base36};
  const BSTR* text = nullptr;
  uint32_t radix = 0;
  // The first non-empty text wins even if it holds no digits: decimal "x" with hexadecimal "1F"
  // stores 0, not 31.
  for (int i = 0; i < 3 && text == nullptr; ++i) {
    if (texts[i] != nullptr && *texts[i] != nullptr && (*texts[i])[0] != 0) {
      text = texts[i];
      radix = kTextRadixes[i];
    }
  }
  if (text == nullptr) return NoBigUserIdText(context);
  // Only the units before the text's first NUL count.
  const WideView digits(*text, WideLength(*text));
  ExchangeLock lock;
  // Stored before anything is sent, so the new id stays in the context even when the exchange
  // fails.
  context.lastBigUserId = ReadUInt128Digits(digits, radix).value;
  if (localOnly != 0) return context.Succeeded();
  Exchange exchange(lock, context, machine);
  uint8_t block[kBigUserIdBytes];
  WriteBigUserId(context.lastBigUserId, block);
  const Block before[] = {Block::SendData(block, sizeof block)};
  if (!exchange.Run({.code = kSetBigUserId, .before = before})) return 0;
  return exchange.Succeed();
}
