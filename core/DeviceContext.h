// The state the library keeps for one registered machine number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/LastErrorCode.h"
#include "users/UInt128.h"

constexpr size_t kEnrollBlockSize = 1416;
constexpr size_t kLargeEnrollBlockSize = 27668;
constexpr size_t kDataBufferSize = 16000000;
constexpr size_t kSlogCodeMapSize = 36;

// One of the three record lists that share dataBuffer: where its records start, how many were
// read, the next one to hand out, and the machine number it was read for.
struct RecordList {
  uint8_t* records = nullptr;
  uint32_t count = 0;
  uint32_t cursor = 0;
  uint32_t machine = 0;
};

class DeviceContext {
 public:
  // Takes the 16,000,000-byte record storage from the system without touching it; throws
  // std::bad_alloc when it cannot be had.
  explicit DeviceContext(uint32_t machine);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Link wrappers: each calls the link operation of the same name with the standard time-out and
  // returns its result; a failed send stores lastError 2, a failed receive 3.
  int32_t SendCommand(uint32_t code, uint32_t p1, uint32_t p2);
  int32_t ReceiveData(void* buffer, uint32_t length);
  int32_t ReceiveBulk(void* buffer, uint32_t length);
  int32_t SendBulk(const void* buffer, uint32_t length);

  // True when the number lies in the enrolment-number range of the context's family.
  bool IsValidEnrollNumber(uint32_t number) const;

  uint32_t creatorThreadId = 0;
  uint32_t readNewOnly = 1;
  uint32_t brand = 0;    // 0 = Pelmor, 1 = Tamsova
  uint32_t family = 0;   // TerminalFamily, 0 to 13
  uint32_t version = 0;  // as the probe decodes it
  uint8_t enrollBuffer[kEnrollBlockSize] = {};
  uint8_t largeEnrollBuffer[kLargeEnrollBlockSize] = {};
  uint8_t* const dataBuffer;
  UInt128 lastBigUserId;
  RecordList slog;  // super-log records (slogRecords, slogCount, slogCursor, slogMachine)
  RecordList glog;  // general-log records (glogRecords, glogCount, ...)
  uint32_t glogExtendedFormat = 0;
  RecordList userIds;  // user-id list; its 8-, 12-, 16- and 20-byte records all start here
  uint32_t connectedMachine = 0;
  uint32_t lastError = kErrorNone;
  uint32_t slogCodeMap[kSlogCodeMapSize];
};

constexpr uint32_t kStandardTimeoutMs = 5000;

// The upper bound of the enrolment numbers of a family.
uint32_t EnrollNumberLimit(uint32_t family);
