/*
 * Reads a terminal's three identifying texts through one shared routine. Each public getter picks
 * a command code, a block length and a converter; ReadIdentity runs the exchange, passes the
 * received block to the converter and stores the result as a new BSTR. The converters work on the
 * raw block alone and share no state.
 */
#include "device/DeviceIdentity.h"

#include <cstring>

#include "core/CommandExchange.h"
#include "platform/CodePages.h"
#include "platform/OleAllocation.h"

namespace {

// Command, reply, then the block of `length` bytes; the text made of it becomes a new BSTR.
int32_t ReadIdentity(DeviceContext& context, uint32_t machine, uint32_t code, uint32_t length,
                     WideString (*toText)(const uint8_t*), BSTR* text) {
  if (text == nullptr) return context.RejectArgument();
  Exchange exchange(context, machine);
  // Sized for the longest block, so `length` must not exceed 32; the 16-byte unique-id block fills
  // the first half and the rest stays zero.
  uint8_t block[kIdentityTextBytes] = {};
  const Block after[] = {Block::ReceiveData(block, length)};
  if (!exchange.Run({.code = code, .after = after})) return 0;
  const WideString wide = toText(block);
  BSTR result = AllocateBstrLen(wide.data(), static_cast<UINT>(wide.size()));
  // The caller's pointer is written after this test, so a failed exchange or allocation leaves it
  // as it was.
  if (result == nullptr) return 0;
  *text = result;
  return exchange.Succeed();
}

}  // namespace

WideString IdentityText(const uint8_t* block) {
  // The search is bounded because a text that fills all 32 bytes has no NUL to stop it.
  const void* nul = std::memchr(block, 0, kIdentityTextBytes);
  const size_t length = nul != nullptr
                            ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - block)
                            : kIdentityTextBytes;
  WideString wide;
  if (length == 0 ||
      !AnsiToWide(CodePage::Thread, reinterpret_cast<const char*>(block), length, wide)) {
    return WideString();
  }
  return wide;
}

WideString UniqueIdText(const uint8_t* block) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  WideString text;
  for (int i = 0; i < 8; ++i) {
    // High half first: the byte 0x3A gives '3', then 'A'.
    text.push_back(static_cast<WCHAR>(kDigits[block[i] >> 4]));
    text.push_back(static_cast<WCHAR>(kDigits[block[i] & 0xF]));
  }
  return text;
}

int32_t GetSerialNumberImpl(DeviceContext& context, uint32_t machine, BSTR* text) {
  return ReadIdentity(context, machine, kGetSerialNumberCommand, kIdentityTextBytes, IdentityText,
                      text);
}

int32_t GetProductCodeImpl(DeviceContext& context, uint32_t machine, BSTR* text) {
  return ReadIdentity(context, machine, kGetProductCodeCommand, kIdentityTextBytes, IdentityText,
                      text);
}

int32_t GetDeviceUniqueIDImpl(DeviceContext& context, uint32_t machine, BSTR* text) {
  return ReadIdentity(context, machine, kGetDeviceUniqueIdCommand, kUniqueIdBlockBytes,
                      UniqueIdText, text);
}
