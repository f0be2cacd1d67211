/*
 * Keeps one constant row for each backup number from 0 to 17, so that the get, set and delete
 * paths share one implementation and differ only by the row they look up. The row's position in
 * the table is the backup number itself. Callers test a command with Sent() before they use it,
 * since some pieces cannot be read, written or deleted.
 */
#include "users/BackupNumber.h"

namespace {

constexpr uint32_t kGet = 257;
constexpr uint32_t kSet = 258;
constexpr uint32_t kDelete = 259;
constexpr uint32_t kGetValue16 = 295;
constexpr uint32_t kSetValue16 = 296;

constexpr uint32_t kUploadReplyMs = 20000;
constexpr uint32_t kShortUploadReplyMs = 5000;

constexpr PieceCommand Get(uint32_t kind) {
  return {kGet, kind};
}
constexpr PieceCommand Set(uint32_t kind) {
  return {kSet, kind};
}
constexpr PieceCommand Delete(uint32_t kind) {
  return {kDelete, kind};
}
// Code 0 makes Sent() false: a get or set then ends in Invalid(), while a delete succeeds without
// sending anything.
constexpr PieceCommand kNone{};

constexpr EnrollPiece kBlock = EnrollPiece::Block;
constexpr EnrollPiece kValue = EnrollPiece::Value;

// clang-format off
constexpr BackupNumberRow kBlockRow =
  {kBlock,                  Get(1),           Set(1),           Delete(1), kUploadReplyMs,      true};

// Rows are found by position, so their order is the mapping. A row left out would still compile,
// shifting later rows down and leaving the last one zeroed.
constexpr BackupNumberRow kRows[kLargestBackupNumber + 1] = {
  // piece                  get               set               delete     upload reply         privilege
  kBlockRow, kBlockRow, kBlockRow, kBlockRow, kBlockRow,  // 0 to 4
  kBlockRow, kBlockRow, kBlockRow, kBlockRow, kBlockRow,  // 5 to 9
  {kValue,                  Get(2),           Set(2),           Delete(2), kUploadReplyMs,      true},   // 10
  {kValue,                  Get(3),           Set(3),           Delete(3), kUploadReplyMs,      true},   // 11
  {EnrollPiece::DeleteOnly, kNone,            kNone,            Delete(5), kUploadReplyMs,      true},   // 12
  {EnrollPiece::DeleteOnly, kNone,            kNone,            Delete(4), kUploadReplyMs,      true},   // 13
  {kValue,                  Get(6),           Set(6),           kNone,     kShortUploadReplyMs, true},   // 14
  // 15 is deleted with the kind of 10, not with its own 7.
  {kValue,                  Get(7),           Set(7),           Delete(2), kUploadReplyMs,      true},   // 15
  {kValue,                  {kGetValue16, 0}, {kSetValue16, 0}, kNone,     kShortUploadReplyMs, false},  // 16
  {EnrollPiece::LargeBlock, Get(9),           Set(9),           Delete(9), kUploadReplyMs,      true},   // 17
};
// clang-format on

}  // namespace

const BackupNumberRow& BackupNumberOf(uint32_t backupNumber) {
  // The clamp only keeps the index inside the table: 18 would read the row of 17, so callers
  // reject larger numbers first.
  return kRows[backupNumber <= kLargestBackupNumber ? backupNumber : kLargestBackupNumber];
}
