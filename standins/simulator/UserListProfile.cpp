/*
 * Picks the list's form and entry size by testing the special cases first and falling back to one
 * block of 8-byte entries.
 */
#include "standins/simulator/UserListProfile.h"

UserListProfile UserListProfileOf(uint32_t family, uint32_t version) {
  const bool family3 = family == 3 || family == 13;
  if (family3 && version == 545) return {UserListForm::kTenBatches, 8};
  if ((family == 8 && version == 1) || (family3 && version == 786) ||
      (family == 2 && version == 18) || (family == 7 && version >= 16)) {
    return {UserListForm::kQueryAndRead, 12};
  }
  if ((family3 || family == 2) && version == 1042) return {UserListForm::kQueryAndRead, 16};
  if (family == 12) return {UserListForm::kQueryAndRead, 20};
  if (family == 10 && (version & 0x2000) != 0) return {UserListForm::kBatchStream, 8};
  return {UserListForm::kQueryAndRead, 8};
}

// True for exactly the cases given 16- or 20-byte entries above; keep the two in step, since
// EntryBytes writes big ids for those sizes.
bool NamesUsersByBigId(uint32_t family, uint32_t version) {
  return family == 12 || ((family == 2 || family == 3 || family == 13) && version == 1042);
}
