// The user table a simulated terminal keeps for the run: every user's enrolment data by backup
// number, privilege, enabled flag and duress marks (and big user id where the family names users
// by one), seeded from the configuration; and the terminal's own last big user id.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/UInt128.h"
#include "standins/simulator/TerminalConfig.h"

struct SimulatedUser {
  uint32_t privilege = 0;
  bool enabled = true;
  uint16_t duress = 0;  // bit b: the block of backup number b (0 to 9) carries the duress mark
  UInt128 bigUserId;    // on terminals that name users by big ids
  std::map<uint32_t, std::vector<uint8_t>> pieces;  // by backup number: 1416, 4 or 27668 bytes

  bool operator==(const SimulatedUser&) const = default;
};

// One entry of the user-id list: a user and one of its pieces.
struct UserListEntry {
  uint32_t enrollNumber;
  uint32_t backupNumber;
  const SimulatedUser* user;
};

struct UserTable {
  explicit UserTable(const TerminalConfig& config);

  // The user with this enrolment number, made (empty, with its big id) when it is new.
  SimulatedUser& UserFor(uint32_t enrollNumber);
  // The entries of the user-id list, by enrolment number and then backup number.
  std::vector<UserListEntry> Entries() const;
  // The entries in the terminal's layout of `entrySize` bytes, back to back.
  std::vector<uint8_t> EntryBytes(uint32_t entrySize) const;

  uint32_t family;
  bool bigIds;
  std::map<uint32_t, SimulatedUser> users;  // by enrolment number
  UInt128 lastBigUserId;                    // commands 498 and 499
  uint32_t writes = 0;                      // accepted writes of enrolment data
};

// The enable byte of an entry: bit 0 set for a disabled user, bit 4 for a block with the duress
// mark (so the host's enable value is 1 or 2, or 257 or 258 with the mark).
uint8_t EnableByte(const SimulatedUser& user, uint32_t backupNumber);
