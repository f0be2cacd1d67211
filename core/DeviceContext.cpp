/*
 * Fills in a new context's starting values and supplies the small operations on it that need no
 * link call. The three outcome methods store an error code and give back the result an export
 * returns, so the two stay in step. The check of an enrolment number depends on the family at the
 * time of the call.
 */
#include "core/DeviceContext.h"

#include <initializer_list>
#include <new>

#include "platform/FaultInjection.h"
#include "platform/ThreadInfo.h"

namespace {

// Super-log code translation of a new context; 255 means no code.
constexpr uint32_t kDefaultSlogCodeMap[kSlogCodeMapSize] = {
    20, 23, 30, 31, 32, 9, 3,  3,  3,  33, 5,  6,  7,   8,   10, 15, 16, 17,
    18, 19, 13, 21, 22, 3, 24, 25, 26, 27, 28, 29, 255, 255, 3,  14, 34, 255,
};

}  // namespace

DeviceContext::DeviceContext(uint32_t machine) : creatorThreadId(CurrentThreadId()) {
  for (RecordList* list : {&slog, &glog, &userIds})
    list->machine = machine;
  for (size_t i = 0; i < kSlogCodeMapSize; ++i)
    slogCodeMap[i] = kDefaultSlogCodeMap[i];
}

int32_t DeviceContext::Succeeded() {
  lastError = kErrorNone;
  return 1;
}

int32_t DeviceContext::RejectArgument() {
  lastError = kErrorInvalid;
  return 0;
}

int32_t DeviceContext::NoMoreRecords() {
  lastError = kErrorNoRecords;
  return 0;
}

uint8_t* DeviceContext::LargeEnrollBuffer() {
  if (!largeEnrollBuffer_) {
    if (FaultInjected(FaultSite::LargeEnrollBuffer)) throw std::bad_alloc();
    // Assigned only after the allocation succeeds, so a throw leaves the pointer null and a later
    // call tries again.
    largeEnrollBuffer_ = std::make_unique<uint8_t[]>(kLargeEnrollBlockSize);
  }
  return largeEnrollBuffer_.get();
}

// Families outside the list, including 0 of a context not yet probed, get the lower limit: 70000
// passes for family 7 but not for family 5.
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
