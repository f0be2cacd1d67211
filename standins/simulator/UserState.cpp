/*
 * Seeds the user table and encodes it as user-id list bytes. The constructor gets its users
 * through UserFor, as later writes do, so a new user gets its big id in one place. EntryBytes
 * takes the flat list from Entries and writes each entry in the layout its size selects. No method
 * locks: callers hold the terminal's state lock.
 */
#include "standins/simulator/UserState.h"

#include "core/LittleEndian.h"
#include "standins/simulator/GeneratedUsers.h"
#include "standins/simulator/TerminalState.h"
#include "standins/simulator/UserListProfile.h"

namespace {

const RegisteredState<UserTable> kUserTable;

}  // namespace

UserTable::UserTable(const TerminalConfig& config)
    : family(config.family), bigIds(NamesUsersByBigId(config.family, config.version)) {
  for (uint32_t i = 0; i < config.users.users; ++i) {
    const uint32_t enroll = SeededEnrollNumber(i);
    SimulatedUser& user = UserFor(enroll);
    user.privilege = SeededPrivilege(i);
    for (const uint32_t backup : SeededBackupNumbers(i))
      user.pieces[backup] = SeededPiece(enroll, backup);
  }
}

SimulatedUser& UserTable::UserFor(uint32_t enrollNumber) {
  // An existing user is left untouched, so the big id is set once, on creation.
  auto [it, made] = users.try_emplace(enrollNumber);
  if (made && bigIds) it->second.bigUserId = SeededBigUserId(enrollNumber, family);
  return it->second;
}

std::vector<UserListEntry> UserTable::Entries() const {
  std::vector<UserListEntry> entries;
  for (const auto& [enroll, user] : users) {
    // A user without pieces gives no entry. The pointers lead into the map and hold only until
    // that user is erased.
    for (const auto& piece : user.pieces)
      entries.push_back({enroll, piece.first, &user});
  }
  return entries;
}

uint8_t EnableByte(const SimulatedUser& user, uint32_t backupNumber) {
  uint8_t e = user.enabled ? 0 : 1;
  // With duress 0x0004, a disabled user gives 0x11 for backup 2 and 0x01 for backup 3.
  if (backupNumber <= 9 && ((user.duress >> backupNumber) & 1) != 0) e |= 0x10;
  return e;
}

std::vector<uint8_t> UserTable::EntryBytes(uint32_t entrySize) const {
  const std::vector<UserListEntry> entries = Entries();
  std::vector<uint8_t> bytes(entries.size() * entrySize);
  uint8_t* p = bytes.data();
  for (const UserListEntry& e : entries) {
    // The id: the enrolment number (with a high word of 0 in the 12-byte layout), or the big id.
    if (entrySize == 8 || entrySize == 12) {
      WriteU32(p, e.enrollNumber);
    } else {
      // 16-byte entries take (16 - 4) / 4 = 3 id words, 20-byte ones 4.
      for (uint32_t w = 0; w < (entrySize - 4) / 4; ++w)
        WriteU32(p + 4 * w, e.user->bigUserId.words[w]);
    }
    uint8_t* tail = p + entrySize - 4;
    tail[1] = static_cast<uint8_t>(e.backupNumber);
    tail[2] = static_cast<uint8_t>(e.user->privilege);
    tail[3] = EnableByte(*e.user, e.backupNumber);
    p += entrySize;
  }
  return bytes;
}
