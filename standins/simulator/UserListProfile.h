// How a simulated terminal of a given family and version sends its user-id list (command 274):
// the entry layout, and whether it answers in one block, a stream of batches or ten batches.
#pragma once

#include <cstdint>

enum class UserListForm : uint8_t {
  kQueryAndRead,  // 274 (0, 0) answers the count; 274 (1, total) sends one block
  kBatchStream,   // 274 (0, 0) answers batches, each announced by a reply, then a reply of 0
  kTenBatches,    // 274 (0, 0) answers the count; 274 (1, total) sends exactly ten batches
};

struct UserListProfile {
  UserListForm form;
  uint32_t entrySize;  // 8: u32 number; 12: u64 id; 16: 96-bit big id; 20: 128-bit big id
};

UserListProfile UserListProfileOf(uint32_t family, uint32_t version);

// Whether the terminal names its users by a big user id (in its user-id list, and with
// commands 498 and 499): family 12, and families 2, 3 and 13 at version 1042.
bool NamesUsersByBigId(uint32_t family, uint32_t version);
