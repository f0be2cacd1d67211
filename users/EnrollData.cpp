#include "users/EnrollData.h"

#include <cstring>
#include <memory>
#include <optional>

#include "core/CommandExchange.h"
#include "core/DotNetMode.h"
#include "core/LittleEndian.h"
#include "core/VariantArrays.h"
#include "users/BackupNumber.h"
#include "users/EnrollBlockRefusal.h"
#include "users/PackedUserParameter.h"

namespace {

constexpr uint32_t kMostPrivilege = 4;
constexpr VARTYPE kByReferenceI4 = VT_BYREF | VT_I4;

// The second command parameter: the packed parameter for the blocks 0 to 9, the enrolment
// number alone for every other piece.
std::optional<uint32_t> UserParameter(const BackupNumberRow& row, uint32_t backupNumber,
                                      uint32_t enrollNumber) {
  if (row.Packed()) return PackUserParameter(backupNumber, enrollNumber);
  return enrollNumber;
}

// Where a block that was read goes: a host buffer (the plain form, or the buffer of a VT_BYREF |
// VT_I4 VARIANT), or an array put in the VARIANT.
struct BlockDestination {
  void* bytes = nullptr;
  VARIANT* array = nullptr;
};

// False when the parameter gives nowhere to put the block.
bool FindDestination(const EnrollDataParameter& data, BlockDestination& destination) {
  if (!data.variantForm) {
    destination.bytes = BufferParameter(data.plain);
    return destination.bytes != nullptr;
  }
  if (data.variant == nullptr) return false;
  if (data.variant->vt == kByReferenceI4) {
    destination.bytes = data.variant->plVal;
    return destination.bytes != nullptr;
  }
  destination.array = data.variant;
  return true;
}

bool Deliver(const BlockDestination& destination, const uint8_t* block, uint32_t size) {
  if (destination.bytes != nullptr) {
    std::memcpy(destination.bytes, block, size);
    return true;
  }
  return CopyToVariantArray(block, size, destination.array);
}

// A VT_BYREF | VT_I4 VARIANT points at a buffer whose size cannot be measured, so a set does not
// read one; the plain form's buffer is the host's to size.
bool HasSource(const EnrollDataParameter& data) {
  if (!data.variantForm) return BufferParameter(data.plain) != nullptr;
  return data.variant != nullptr && data.variant->vt != kByReferenceI4;
}

// Copies the host's block into `destination`; false when the VARIANT holds no array of at
// least `size` bytes.
bool TakeHostBlock(const EnrollDataParameter& data, uint8_t* destination, uint32_t size) {
  if (data.variantForm) return CopyFromVariantArray(data.variant, destination, size);
  std::memcpy(destination, BufferParameter(data.plain), size);
  return true;
}

// The buffer a piece moves through: the context's for the blocks, `value` for a value.
uint8_t* PieceBuffer(DeviceContext& context, const BackupNumberRow& row, uint8_t* value) {
  switch (row.piece) {
    case EnrollPiece::Block:
      return context.enrollBuffer;
    case EnrollPiece::LargeBlock:
      return context.LargeEnrollBuffer();
    case EnrollPiece::Value:
    case EnrollPiece::DeleteOnly:
      break;
  }
  return value;
}

Block PieceBlock(const BackupNumberRow& row, Direction direction, uint8_t* buffer) {
  const Carrier carrier = row.piece == EnrollPiece::Value ? Carrier::Data : Carrier::Bulk;
  return Block{direction, carrier, buffer, row.Size()};
}

}  // namespace

int32_t GetEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                      uint32_t backupNumber, uint32_t* privilege, const EnrollDataParameter& data,
                      uint32_t* value) {
  if (!context.IsValidEnrollNumber(enrollNumber) || backupNumber > kLargestBackupNumber) {
    return context.RejectArgument();
  }
  const BackupNumberRow& row = BackupNumberOf(backupNumber);
  if (!row.get.Sent()) {
    Exchange exchange(context, machine);
    return exchange.Invalid();
  }
  const std::optional<uint32_t> user = UserParameter(row, backupNumber, enrollNumber);
  const bool isValue = row.piece == EnrollPiece::Value;
  BlockDestination destination;
  if (!user || privilege == nullptr || (isValue && value == nullptr) ||
      (!isValue && !FindDestination(data, destination))) {
    return context.RejectArgument();
  }

  ExchangeLock lock;
  uint8_t valueBytes[4] = {};
  uint8_t* buffer = PieceBuffer(context, row, valueBytes);
  const Block after[] = {PieceBlock(row, Direction::Receive, buffer)};
  Exchange exchange(lock, context, machine);
  Reply reply;
  if (!exchange.Run({.code = row.get.code, .p1 = row.get.kind, .p2 = *user, .after = after},
                    &reply)) {
    return 0;
  }
  if (isValue) {
    *value = ReadU32(valueBytes);
  } else if (!Deliver(destination, buffer, row.Size())) {
    return 0;
  }
  *privilege = reply.value;
  return exchange.Succeed();
}

int32_t SetEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                      uint32_t backupNumber, uint32_t privilege, const EnrollDataParameter& data,
                      uint32_t value) {
  bool withoutCheck = false;
  if (backupNumber >= kSetBackupOffset) {
    backupNumber -= kSetBackupOffset;
    withoutCheck = true;
  }
  if (!context.IsValidEnrollNumber(enrollNumber) || backupNumber > kLargestBackupNumber ||
      privilege > kMostPrivilege) {
    return context.RejectArgument();
  }
  const BackupNumberRow& row = BackupNumberOf(backupNumber);
  if (!row.set.Sent()) {
    Exchange exchange(context, machine);
    return exchange.Invalid();
  }
  const std::optional<uint32_t> user = UserParameter(row, backupNumber, enrollNumber);
  const bool isValue = row.piece == EnrollPiece::Value;
  if (!user || (!isValue && !HasSource(data))) return context.RejectArgument();

  ExchangeLock lock;
  uint8_t valueBytes[4];
  WriteU32(valueBytes, value);
  uint8_t* buffer = PieceBuffer(context, row, valueBytes);
  const uint32_t size = row.Size();
  // The first upload of the large block is the 1416 bytes then in enrollBuffer followed by the
  // start of the new block; the second upload is the whole block.
  std::unique_ptr<uint8_t[]> firstUpload;
  if (!isValue) {
    if (!TakeHostBlock(data, buffer, size)) return context.RejectArgument();
    if (row.piece == EnrollPiece::LargeBlock) {
      firstUpload = std::make_unique<uint8_t[]>(size);
      std::memcpy(firstUpload.get(), context.enrollBuffer, kEnrollBlockSize);
      std::memcpy(firstUpload.get() + kEnrollBlockSize, buffer, size - kEnrollBlockSize);
    }
  }
  const uint32_t kind =
      row.piece == EnrollPiece::Block && withoutCheck ? kBlockKindWithoutCheck : row.set.kind;
  const Command command{
      .code = row.set.code, .p1 = row.setCarriesPrivilege ? privilege * 16 + kind : 0, .p2 = *user};

  Exchange exchange(lock, context, machine);
  if (firstUpload) {
    const Block first[] = {PieceBlock(row, Direction::Send, firstUpload.get())};
    Command firstCommand = command;
    firstCommand.after = first;
    Reply ignored;
    // Only the reply after the second upload counts; this one is received but not tested.
    if (!exchange.Run(firstCommand) || !exchange.Receive(ignored, row.uploadReplyMs)) return 0;
  }
  const Block upload[] = {PieceBlock(row, Direction::Send, buffer)};
  Command uploadCommand = command;
  uploadCommand.after = upload;
  Reply done;
  if (!exchange.Run(uploadCommand) || !exchange.Receive(done, row.uploadReplyMs)) return 0;
  if (!done.Accepted()) {
    return row.piece == EnrollPiece::Block ? EnrollBlockRefused(exchange, done) : 0;
  }
  return exchange.Succeed();
}

int32_t DeleteEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                         uint32_t backupNumber) {
  if (!context.IsValidEnrollNumber(enrollNumber) || backupNumber > kLargestBackupNumber) {
    return context.RejectArgument();
  }
  const BackupNumberRow& row = BackupNumberOf(backupNumber);
  const std::optional<uint32_t> user = UserParameter(row, backupNumber, enrollNumber);
  if (!user) return context.RejectArgument();
  Exchange exchange(context, machine);
  if (!row.remove.Sent()) return exchange.Succeed();
  if (!exchange.Run({.code = row.remove.code, .p1 = row.remove.kind, .p2 = *user})) return 0;
  return exchange.Succeed();
}
