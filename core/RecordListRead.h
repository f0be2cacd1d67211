// The one engine of every record-list read (general log, super log, positioned reads, user-id
// list). A read is a description: which list it fills, its commands, where the read mark and the
// start travel, the record size, the transfer and whether the count is echoed. The engine runs
// the opening, the total and read-mark exchange, the read command, the transfer of the records
// straight into dataBuffer, the echo and the final reply on one Exchange.
//
// Every count from the terminal is checked against dataBuffer before anything is received: a
// read whose records would not fit receives none of them and ends with result 0 and lastError 3,
// count and cursor unchanged. Just before the first bulk receive of the records the storage is
// sized to them and every list is emptied, since the records are about to be overwritten: the
// other lists for good, the read's own until it has completed, so that a read that fails half
// way hands out nothing at all.
#pragma once

#include <cstdint>

#include "core/CommandExchange.h"
#include "core/DeviceContext.h"

enum class Transfer : uint8_t {
  OnePart,  // one bulk block of n records
  TwoPart,  // an 8-byte split header (p, q), then up to two bulk blocks of p and q records
};

// The words of the route tables' transfer and echo columns.
constexpr Transfer kOnePart = Transfer::OnePart;
constexpr Transfer kTwoPart = Transfer::TwoPart;
constexpr bool kEcho = true;
constexpr bool kNoEcho = false;

// When the 4-byte read mark follows the reply of the mark command.
enum class MarkTiming : uint8_t {
  Always,         // received before the status is looked at, also after a refusal
  AfterAccepted,  // received only when the reply was accepted
};

// How the read command carries the first record wanted.
enum class StartCarrier : uint8_t {
  Block,       // parameters 1 and count, then a 4-byte start block
  Parameters,  // parameters start and count, no block
};

struct ReadCommands {
  uint32_t mark;   // new-records read: total, then the read mark
  uint32_t total;  // all-records read: total (parameters 0, 0)
  uint32_t read;   // the records
  MarkTiming markTiming;
  StartCarrier start;
};

struct ReadDescription {
  RecordList DeviceContext::*list;
  ReadCommands commands;
  uint32_t recordSize;
  Transfer transfer;
  bool echo;
  // Called once a read has completed, with the final reply (status not tested).
  void (*completed)(DeviceContext& context, const Reply& finalReply) = nullptr;
};

enum class ReadKind : uint8_t {
  NewRecords,  // the records after the read mark, or all of them while readNewOnly is 0
  AllRecords,  // every record from record 1
};

// Runs a whole read of the kind. 1: the list was read (lastError 6 when there was nothing to
// read); 0: failure, reason in lastError.
int32_t ReadRecordList(DeviceContext& context, uint32_t machine, const ReadDescription& read,
                       ReadKind kind);

// The steps of a read, for reads whose order of steps differs from the two above.
class ListRead {
 public:
  // The opening: lastError 5, the machine number selected and made the list's owner.
  ListRead(DeviceContext& context, uint32_t machine, const ReadDescription& read);

  // Nothing to read: count 0, cursor 0, lastError 6, result 1.
  int32_t Empty();

  // Sends the read command for `count` records from record `start` (counted from 1) and
  // receives its reply; false when a step failed or the terminal refused.
  bool RequestRecords(uint32_t start, uint32_t count, Reply& reply);

  // Receives the n announced records into the list's storage with the read's transfer. A
  // two-part transfer may bring fewer: its split header decides what comes.
  bool ReceiveRecords(uint32_t n);

  // The echo (when the read has one) and the final reply; then the list holds the n announced
  // records from cursor 0, lastError 0, result 1. When ReceiveRecords brought fewer than n, the
  // list holds only those that came: the rest of the storage is an earlier read's.
  int32_t Finish(uint32_t n);

  // As Finish without the echo: the final reply of a read that echoes nothing (a positioned read
  // that found no records).
  int32_t FinishWithoutEcho(uint32_t n);

  // For reads whose records come in batches, each announced by a reply of its own: receives a
  // batch of n records as one bulk block after the `held` records already received. The first
  // batch (held 0) sizes the storage and empties every list as ReceiveRecords does; a later one
  // grows the storage, keeping the records before it. A total that would not fit dataBuffer
  // receives nothing: lastError 3.
  bool ReceiveBatch(uint64_t held, uint32_t n);

  // A read without echo or final reply ends here: the list holds `count` records from cursor 0
  // (the storage trimmed to them), lastError 0, result 1.
  int32_t FinishWithoutReply(uint32_t count);

  Exchange& exchange() { return exchange_; }
  RecordList& list() { return list_; }

 private:
  // Sizes the storage to `records` records and empties every list; false when the storage
  // cannot be had.
  bool MakeRoom(uint64_t records);

  Exchange exchange_;
  const ReadDescription& read_;
  RecordList& list_;
  // The records that ReceiveRecords brought (no limit while it has not run).
  uint32_t received_ = UINT32_MAX;
};

// True when `records` records of `recordSize` bytes fit in dataBuffer (16,000,000 bytes).
bool RecordsFit(uint64_t records, uint32_t recordSize);

// True when the first `records` records of `recordSize` bytes lie in what the last read
// received: a fetch never reads past it.
bool RecordsHeld(const DeviceContext& context, uint64_t records, uint32_t recordSize);
