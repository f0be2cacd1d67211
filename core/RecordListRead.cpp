/*
 * Reads a terminal's records into the context's dataBuffer and publishes them as a list that
 * fetches can walk. ReadRecordList learns the total, works out the first record and the count,
 * then drives one ListRead through request, receive and finish. The steps share the Exchange, the
 * description and received_, which carries the number of records that came from the receive step
 * to the finish. Reads that arrive in batches call ReceiveBatch repeatedly and end with
 * FinishWithoutReply instead.
 */
#include "core/RecordListRead.h"

#include <algorithm>

#include "core/LittleEndian.h"

bool RecordsFit(uint64_t records, uint32_t recordSize) {
  // The product is taken in 64 bits: 0x10000000 records of 16 bytes would come to 0 in 32 bits and
  // pass.
  return records * recordSize <= kDataBufferSize;
}

bool RecordsHeld(const DeviceContext& context, uint64_t records, uint32_t recordSize) {
  return records * recordSize <= context.dataBuffer.size();
}

// The description is kept by reference, so it must outlive this object.
ListRead::ListRead(DeviceContext& context, uint32_t machine, const ReadDescription& read)
    : exchange_(context, machine), read_(read), list_(context.*read.list) {
  list_.machine = machine;
}

// Succeed is not called here, since the host must still find last error 6 beside the result 1.
int32_t ListRead::Empty() {
  list_.Empty();
  exchange_.context().NoMoreRecords();
  return 1;
}

// For 5 records from record 11, one form sends parameters 11 and 5; the other sends 1 and 5 and
// puts 11 in the block.
bool ListRead::RequestRecords(uint32_t start, uint32_t count, Reply& reply) {
  const uint32_t code = read_.commands.read;
  if (read_.commands.start == StartCarrier::Parameters) {
    return exchange_.Run({.code = code, .p1 = start, .p2 = count}, &reply);
  }
  uint8_t startBlock[4];
  WriteU32(startBlock, start);
  const Block before[] = {Block::SendData(startBlock, sizeof startBlock)};
  return exchange_.Run({.code = code, .p1 = 1, .p2 = count, .before = before}, &reply);
}

bool ListRead::MakeRoom(uint64_t records) {
  DeviceContext& context = exchange_.context();
  // A count the storage cannot hold is refused before anything is received, so that no fetch
  // can later step past dataBuffer.
  if (!RecordsFit(records, read_.recordSize)) {
    context.lastError = kErrorReceive;
    return false;
  }
  // Prepare comes before the lists are emptied, because a failed one leaves the old records in
  // place and the lists still valid.
  if (!context.dataBuffer.Prepare(records * read_.recordSize)) return false;
  for (RecordList* list : {&context.slog, &context.glog, &context.userIds})
    list->Empty();
  return true;
}

bool ListRead::ReceiveRecords(uint32_t n) {
  const uint32_t size = read_.recordSize;
  // This also bounds the 32-bit product n * size used for the one-part transfer.
  if (!RecordsFit(n, size)) {
    exchange_.context().lastError = kErrorReceive;
    return false;
  }
  if (read_.transfer == Transfer::OnePart) {
    received_ = n;
    if (!MakeRoom(n)) return false;
    return exchange_.Move(Block::ReceiveBulk(exchange_.context().dataBuffer.data(), n * size));
  }
  uint8_t header[8];
  if (!exchange_.Move(Block::ReceiveData(header, sizeof header))) return false;
  const uint32_t p = ReadU32(header);
  const uint32_t q = ReadU32(header + 4);
  // With p = q = 0 nothing is written to dataBuffer, so the other lists keep their records.
  if (uint64_t{p} + q == 0) {
    received_ = 0;
    return true;
  }
  if (!MakeRoom(uint64_t{p} + q)) return false;
  received_ = p + q;  // fits: MakeRoom refuses more than the storage holds
  uint8_t* records = exchange_.context().dataBuffer.data();
  if (p > 0 && !exchange_.Move(Block::ReceiveBulk(records, p * size))) return false;
  // The second block follows the first directly: with p = 6, q = 3 and 16-byte records it starts
  // at byte 96, and received_ is 9.
  if (q > 0 && !exchange_.Move(Block::ReceiveBulk(records + size_t{p} * size, q * size))) {
    return false;
  }
  return true;
}

int32_t ListRead::Finish(uint32_t n) {
  if (read_.echo) {
    uint8_t echo[4];
    WriteU32(echo, n);
    if (!exchange_.Move(Block::SendData(echo, sizeof echo))) return 0;
  }
  return FinishWithoutEcho(n);
}

int32_t ListRead::FinishWithoutEcho(uint32_t n) {
  Reply last;
  if (!exchange_.Receive(last)) return 0;
  list_.cursor = 0;
  // If 10 records were announced and 9 came, the count is 9; if ReceiveRecords never ran,
  // received_ is UINT32_MAX and n stands.
  list_.count = std::min(n, received_);
  if (read_.completed != nullptr) read_.completed(exchange_.context(), last);
  return exchange_.Succeed();
}

bool ListRead::ReceiveBatch(uint64_t held, uint32_t n) {
  DeviceContext& context = exchange_.context();
  const uint32_t size = read_.recordSize;
  const uint64_t records = held + n;
  if (!RecordsFit(records, size)) {
    context.lastError = kErrorReceive;
    return false;
  }
  // Every product below is at most kDataBufferSize, which RecordsFit has shown.
  const auto heldBytes = static_cast<size_t>(held * size);
  // Later batches need not empty the lists again, as they stay empty until a finishing step sets
  // the count.
  if (held == 0) {
    if (!MakeRoom(n)) return false;
  } else if (records * size > context.dataBuffer.size()) {
    // Room for twice what came so far, so that many small batches cost few copies;
    // FinishWithoutReply trims the storage to what came.
    const uint64_t room = std::min<uint64_t>(std::max(records, 2 * held) * size, kDataBufferSize);
    if (!context.dataBuffer.Prepare(static_cast<size_t>(room), heldBytes)) return false;
  }
  return exchange_.Move(Block::ReceiveBulk(context.dataBuffer.data() + heldBytes, n * size));
}

int32_t ListRead::FinishWithoutReply(uint32_t count) {
  DeviceContext& context = exchange_.context();
  const size_t bytes = size_t{count} * read_.recordSize;
  // A count of 0 leaves the storage alone, since without a batch the other lists may still have
  // their records in it. Otherwise trimming makes size() exact, which RecordsHeld relies on.
  if (count != 0 && bytes < context.dataBuffer.size() &&
      !context.dataBuffer.Prepare(bytes, bytes)) {
    return 0;
  }
  list_.cursor = 0;
  list_.count = count;
  return exchange_.Succeed();
}

int32_t ReadRecordList(DeviceContext& context, uint32_t machine, const ReadDescription& read,
                       ReadKind kind) {
  ListRead steps(context, machine, read);
  Exchange& exchange = steps.exchange();
  Reply reply;
  uint32_t start = 1;
  uint32_t count = 0;
  if (kind == ReadKind::NewRecords) {
    uint8_t markBlock[4] = {};
    const Block mark[] = {Block::ReceiveData(markBlock, sizeof markBlock)};
    // With Always, Run must not stop at a refusal, or the mark block would stay unreceived; the
    // status is tested after it instead.
    const bool markAlways = read.commands.markTiming == MarkTiming::Always;
    if (!exchange.Run({.code = read.commands.mark, .after = mark, .testStatus = !markAlways},
                      &reply)) {
      return 0;
    }
    if (!reply.Accepted()) return 0;
    const uint32_t total = reply.value;
    if (total == 0) return steps.Empty();
    count = total;
    if (context.readNewOnly != 0) {
      const uint32_t readMark = ReadU32(markBlock);
      // A total of 120 with the mark at 100 gives 20 records from record 101.
      count = total - readMark;
      start = readMark + 1;
      if (count == 0) return steps.Empty();
    }
  } else {
    if (!exchange.Run({.code = read.commands.total}, &reply)) return 0;
    if (reply.value == 0) return steps.Empty();
    count = reply.value;
  }
  if (!steps.RequestRecords(start, count, reply)) return 0;
  // The transfer follows the count in the read command's reply, not the count that was requested.
  const uint32_t n = reply.value;
  if (!steps.ReceiveRecords(n)) return 0;
  return steps.Finish(n);
}
