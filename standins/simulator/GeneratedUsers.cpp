/*
 * Derives the seeded users by arithmetic, with no stored table. A user's index gives the enrolment
 * number, privilege and list of backup numbers; SeededPiece then builds each piece from the
 * enrolment and backup numbers, and PieceSize decides whether that is a 4-byte value or a
 * template.
 */
#include "standins/simulator/GeneratedUsers.h"

#include "core/LittleEndian.h"

namespace {

constexpr uint32_t kBlockSize = 1416;
constexpr uint32_t kLargeBlockSize = 27668;

}  // namespace

uint32_t PieceSize(uint32_t backupNumber) {
  if (backupNumber <= 9) return kBlockSize;
  if (backupNumber == 17) return kLargeBlockSize;
  return 4;
}

uint32_t SeededEnrollNumber(uint32_t index) {
  return 1 + 5 * index;
}

uint32_t SeededPrivilege(uint32_t index) {
  // Tested before 7, so index 77 gets 3, as does index 0.
  if (index % 11 == 0) return 3;
  if (index % 7 == 0) return 1;
  return 0;
}

// The pushes must stay in this order to keep the list ascending. Index 0 gives 0, 3, 10, 11, 14,
// 17.
std::vector<uint32_t> SeededBackupNumbers(uint32_t index) {
  std::vector<uint32_t> backups = {0};
  if (index % 3 >= 1) backups.push_back(1);
  if (index % 3 == 2) backups.push_back(2);
  backups.push_back(3 + index % 7);
  backups.push_back(10);
  if (index % 3 == 0) backups.push_back(11);
  if (index % 5 <= 2) backups.push_back(14 + index % 5);
  if (index % 10 == 0) backups.push_back(17);
  return backups;
}

std::vector<uint8_t> SeededPiece(uint32_t enrollNumber, uint32_t backupNumber) {
  std::vector<uint8_t> bytes(PieceSize(backupNumber));
  if (bytes.size() == 4) {
    uint32_t value = enrollNumber * 1000 + backupNumber;
    if (backupNumber == 10) value = 100000 + enrollNumber;                       // a password
    if (backupNumber == 11) value = 0xC0000000u ^ (enrollNumber * 2654435761u);  // a card
    WriteU32(bytes.data(), value);
    return bytes;
  }
  // A template: a short header naming its user and piece, then bytes that differ by both.
  WriteU32(bytes.data(), enrollNumber);
  WriteU32(bytes.data() + 4, backupNumber);
  // Starts after the 8 header bytes. Without the j >> 5 term the pattern would repeat every 256
  // bytes.
  for (size_t j = 8; j < bytes.size(); ++j)
    bytes[j] = static_cast<uint8_t>(enrollNumber * 131 + backupNumber * 17 + j * 7 + (j >> 5));
  return bytes;
}

UInt128 SeededBigUserId(uint32_t enrollNumber, uint32_t family) {
  return UInt128{{enrollNumber, 0x5EED0000u ^ enrollNumber, 0x9E3779B9u * enrollNumber,
                  family == 12 ? 0x80000000u | enrollNumber : 0u}};
}
