// The state the library keeps for one registered machine number, grouped by the subsystem that
// uses it.
//
// Threads: a context is shared by every thread that calls an export with its number, and lives
// as long as one of them still holds it (DeviceRegistry). Its record lists, buffers and log
// state are used only under the exchange lock (core/ExchangeLock.h); the fields that exports read
// or write without an exchange (the last error, the brand, family and version, the read flag)
// are RelaxedValues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/LastErrorCode.h"
#include "core/RecordStorage.h"
#include "core/RelaxedValue.h"
#include "core/RouteRules.h"
#include "core/UInt128.h"

constexpr size_t kEnrollBlockSize = 1416;
constexpr size_t kLargeEnrollBlockSize = 27668;
constexpr size_t kSlogCodeMapSize = 36;
constexpr uint32_t kStandardTimeoutMs = 5000;

// One of the three record lists that share the context's record storage, each from its first
// byte: how many records were read, the next one to hand out, and the machine number it was
// read for.
struct RecordList {
  RecordList() = default;
  RecordList(uint32_t count, uint32_t cursor, uint32_t machine)
      : count(count), cursor(cursor), machine(machine) {}

  uint32_t count = 0;
  uint32_t cursor = 0;
  uint32_t machine = 0;
  RouteMemo fetchRoute;  // the fetch route of the list's records (RememberedMatchingRow)

  // No records to hand out: the next fetch fails with lastError 6.
  void Empty() {
    count = 0;
    cursor = 0;
  }
};

class DeviceContext {
 public:
  explicit DeviceContext(uint32_t machine);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // The outcomes that operations other than an exchange store (an exchange stores its own
  // through Exchange): each stores its code and returns the export's result.
  int32_t Succeeded();       // lastError 0, result 1
  int32_t RejectArgument();  // lastError 4, result 0
  int32_t NoMoreRecords();   // lastError 6, result 0

  // True when the number lies in the enrolment-number range of the context's family.
  bool IsValidEnrollNumber(uint32_t number) const;

  // The front end and the link.
  const uint32_t creatorThreadId;
  uint32_t connectedMachine = 0;
  RelaxedValue<uint32_t> lastError{kErrorNone};
  RelaxedValue<uint32_t> brand{0};    // 0 = Pelmor, 1 = Tamsova
  RelaxedValue<uint32_t> family{0};   // TerminalFamily, 0 to 13
  RelaxedValue<uint32_t> version{0};  // as the probe decodes it

  // Logs, and the storage of every record list.
  RelaxedValue<uint32_t> readNewOnly{1};
  RecordStorage dataBuffer;
  RecordList slog;  // super-log records (slogCount, slogCursor, slogMachine)
  RecordList glog;  // general-log records (glogCount, ...)
  uint32_t glogExtendedFormat = 0;
  uint32_t slogCodeMap[kSlogCodeMapSize];

  // User data.
  RecordList userIds;  // the user-id list; its 8-, 12-, 16- and 20-byte records all start here
  UInt128 lastBigUserId;
  uint8_t enrollBuffer[kEnrollBlockSize] = {};
  // The 27,668-byte block of backup number 17, taken (zeroed) when first used: most contexts
  // never move one. Throws std::bad_alloc when it cannot be had.
  uint8_t* LargeEnrollBuffer();

 private:
  std::unique_ptr<uint8_t[]> largeEnrollBuffer_;
};

// The upper bound of the enrolment numbers of a family.
uint32_t EnrollNumberLimit(uint32_t family);
