#include "core/DeviceContext.h"

#include <initializer_list>
#include <new>

#include "platform/DeviceLink.h"
#include "platform/PageMemory.h"
#include "platform/ThreadInfo.h"

namespace {

// Super-log code translation of a new context; 255 means no code.
constexpr uint32_t kDefaultSlogCodeMap[kSlogCodeMapSize] = {
    20, 23, 30, 31, 32, 9, 3,  3,  3,  33, 5,  6,  7,   8,   10, 15, 16, 17,
    18, 19, 13, 21, 22, 3, 24, 25, 26, 27, 28, 29, 255, 255, 3,  14, 34, 255,
};

uint8_t* TakeDataBuffer() {
  void* block = AllocatePages(kDataBufferSize);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

}  // namespace

DeviceContext::DeviceContext(uint32_t machine)
    : creatorThreadId(CurrentThreadId()), dataBuffer(TakeDataBuffer()) {
  for (RecordList* list : {&slog, &glog, &userIds}) {
    list->records = dataBuffer;
    list->machine = machine;
  }
  for (size_t i = 0; i < kSlogCodeMapSize; ++i)
    slogCodeMap[i] = kDefaultSlogCodeMap[i];
}

DeviceContext::~DeviceContext() {
  FreePages(dataBuffer, kDataBufferSize);
}

int32_t DeviceContext::SendCommand(uint32_t code, uint32_t p1, uint32_t p2) {
  const int32_t r = LinkSendCommand(code, p1, p2, kStandardTimeoutMs);
  if (r == 0) lastError = kErrorSend;
  return r;
}

int32_t DeviceContext::ReceiveData(void* buffer, uint32_t length) {
  const int32_t r = LinkReceiveData(buffer, length, kStandardTimeoutMs);
  if (r == 0) lastError = kErrorReceive;
  return r;
}

int32_t DeviceContext::ReceiveBulk(void* buffer, uint32_t length) {
  const int32_t r = LinkReceiveBulk(buffer, length, kStandardTimeoutMs);
  if (r == 0) lastError = kErrorReceive;
  return r;
}

int32_t DeviceContext::SendBulk(const void* buffer, uint32_t length) {
  const int32_t r = LinkSendBulk(buffer, length);
  if (r == 0) lastError = kErrorSend;
  return r;
}

uint32_t EnrollNumberLimit(uint32_t family) {
  switch (family) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
      return 99999999;
    default:
      return 65535;
  }
}

bool DeviceContext::IsValidEnrollNumber(uint32_t number) const {
  return number >= 1 && number <= EnrollNumberLimit(family);
}
