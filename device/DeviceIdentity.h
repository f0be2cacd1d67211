// What names a terminal: its serial number and product code (32-byte ANSI text blocks, converted
// with the thread's code page) and its unique id (the first 8 bytes of a 16-byte block, as 16
// upper-case hexadecimal digits).
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"
#include "platform/WideText.h"

enum DeviceIdentityCommandCode : uint32_t {
  kGetSerialNumberCommand = 275,
  kGetProductCodeCommand = 278,
  kGetDeviceUniqueIdCommand = 1280,
};

constexpr uint32_t kIdentityTextBytes = 32;
constexpr uint32_t kUniqueIdBlockBytes = 16;

// The text of a 32-byte block: it ends at the first NUL or after 32 bytes; a text that does not
// convert is empty.
WideString IdentityText(const uint8_t* block);
// "%02X" of each of the block's first 8 bytes.
WideString UniqueIdText(const uint8_t* block);

// Each stores a new BSTR through `text` on success (the BSTR there before is not freed).
int32_t GetSerialNumberImpl(DeviceContext& context, uint32_t machine, BSTR* text);
int32_t GetProductCodeImpl(DeviceContext& context, uint32_t machine, BSTR* text);
int32_t GetDeviceUniqueIDImpl(DeviceContext& context, uint32_t machine, BSTR* text);
