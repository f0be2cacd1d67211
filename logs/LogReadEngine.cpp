/*
 * Downloads a list of records from the machine into the list's place in dataBuffer. ReadRecordList
 * sets the order of the exchange: ask for the total, request a range, receive the records, then
 * send the echo if wanted and take the final reply. ListRead carries the exchange, the description
 * and the list through these steps. A step that fails ends the read with 0, and the new count is
 * set only after the final reply has arrived.
 */
#include "logs/LogReadEngine.h"

#include "core/LittleEndian.h"

bool RecordsFit(const DeviceContext& context, const RecordList& list, uint64_t records,
                uint32_t recordSize) {
  // A list that started before dataBuffer would give a negative difference, which becomes a huge
  // unsigned offset and is refused by the next test.
  const uint64_t offset = static_cast<uint64_t>(list.records - context.dataBuffer);
  if (offset > kDataBufferSize) return false;
  return records * recordSize <= kDataBufferSize - offset;
}

ListRead::ListRead(DeviceContext& context, uint32_t machine, const ReadDescription& read)
    : exchange_(context, machine), read_(read), list_(context.*read.list) {
  list_.machine = machine;
}

int32_t ListRead::Empty() {
  list_.count = 0;
  list_.cursor = 0;
  exchange_.context().lastError = kErrorNoRecords;
  return 1;
}

bool ListRead::RequestRecords(uint32_t start, uint32_t count, Reply& reply) {
  const uint32_t code = read_.commands.read;
  if (read_.commands.start == StartCarrier::Parameters) {
    return exchange_.Run({.code = code, .p1 = start, .p2 = count}, &reply);
  }
  uint8_t startBlock[4];
  // The start number travels as four little-endian bytes ahead of the reply, so 8 is sent as 08 00
  // 00 00 and p1 is just 1.
  WriteU32(startBlock, start);
  const Block before[] = {Block::SendData(startBlock, sizeof startBlock)};
  return exchange_.Run({.code = code, .p1 = 1, .p2 = count, .before = before}, &reply);
}

bool ListRead::Fits(uint64_t records) {
  return RecordsFit(exchange_.context(), list_, records, read_.recordSize);
}

void ListRead::DiscardOtherLists() {
  DeviceContext& context = exchange_.context();
  for (RecordList* other : {&context.slog, &context.glog, &context.userIds}) {
    if (other == &list_) continue;
    other->count = 0;
    other->cursor = 0;
  }
}

bool ListRead::ReceiveRecords(uint32_t n) {
  DeviceContext& context = exchange_.context();
  const uint32_t size = read_.recordSize;
  // A count the list cannot hold is refused before anything is received, so that no fetch can
  // later step past dataBuffer.
  if (!Fits(n)) {
    context.lastError = kErrorReceive;
    return false;
  }
  if (read_.transfer == Transfer::OnePart) {
    DiscardOtherLists();
    return exchange_.Move(Block::ReceiveBulk(list_.records, n * size));
  }
  uint8_t header[8];
  if (!exchange_.Move(Block::ReceiveData(header, sizeof header))) return false;
  const uint32_t p = ReadU32(header);
  const uint32_t q = ReadU32(header + 4);
  // Added in 64 bits: 0xFFFFFFFF and 2 would wrap to 1 in 32 bits and pass.
  if (!Fits(uint64_t{p} + q)) {
    context.lastError = kErrorReceive;
    return false;
  }
  // With p = q = 0 nothing is written to dataBuffer, so the other lists keep their records.
  if (uint64_t{p} + q > 0) DiscardOtherLists();
  if (p > 0 && !exchange_.Move(Block::ReceiveBulk(list_.records, p * size))) return false;
  // The second part follows the first without a gap: with p = 3 and 16-byte records it starts at
  // byte 48.
  if (q > 0 && !exchange_.Move(Block::ReceiveBulk(list_.records + size_t{p} * size, q * size))) {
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
  Reply last;
  if (!exchange_.Receive(last)) return 0;
  list_.cursor = 0;
  list_.count = n;
  if (read_.completed != nullptr) read_.completed(exchange_.context(), last);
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
    const bool markAlways = read.commands.markTiming == MarkTiming::Always;
    if (!exchange.Run({.code = read.commands.mark, .after = mark, .testStatus = !markAlways},
                      &reply)) {
      return 0;
    }
    // With MarkTiming::Always, Run was told not to test the status, so it is tested here before
    // the value is used as a total.
    if (!reply.Accepted()) return 0;
    const uint32_t total = reply.value;
    if (total == 0) return steps.Empty();
    count = total;
    if (context.readNewOnly != 0) {
      const uint32_t readMark = ReadU32(markBlock);
      // A total of 10 and a mark of 7 give count 3 and start 8; a mark of 10 gives count 0, which
      // Empty reports as 1 with kErrorNoRecords.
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
  // The count in the reply, not the one requested, sets how much is received and echoed.
  const uint32_t n = reply.value;
  if (!steps.ReceiveRecords(n)) return 0;
  return steps.Finish(n);
}
