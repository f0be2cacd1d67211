/*
 * Maps a terminal's family and version to the reader that downloads its user-id list, the size of
 * a record and the decoder for it. Narrow rows stand before the last one, which matches
 * everything, so a search always finds a row. Family 3 with version 786 passes the 545 row and
 * gets 12-byte entries; family 10 with version 0x2001 streams batches, but with 0x0001 it falls to
 * the last row. A row's record size must fit its decoder, which reads up to the entry's last byte.
 */
#include "users/UserIdRoutes.h"

namespace {

constexpr UserIdReader kQueryAndRead = UserIdReader::QueryAndRead;

// Family 10 streams its list in batches when this bit of its version is set; the low 12 bits
// play no part here.
constexpr uint32_t kBatchStreamBit = 0x2000;

// clang-format off
constexpr UserIdRoute kRoutes[] = {
  // family         version                         reader                  how the entries come       R   decoder
  {Families(3, 13), VersionIs(545),                 "ReadAllUserID_F3V545", UserIdReader::TenBatches,  8,  "GetAllUserID_F0",      GetAllUserID_F0},
  {Families(8),     VersionIs(1),                   "ReadAllUserID_Sized",  kQueryAndRead,             12, "GetAllUserID_F2V18",   GetAllUserID_F2V18},
  {Families(3, 13), VersionIs(786),                 "ReadAllUserID_Sized",  kQueryAndRead,             12, "GetAllUserID_F2V18",   GetAllUserID_F2V18},
  {Families(2),     VersionIs(18),                  "ReadAllUserID_Sized",  kQueryAndRead,             12, "GetAllUserID_F2V18",   GetAllUserID_F2V18},
  {Families(3, 13), VersionIs(1042),                "ReadAllUserID_Sized",  kQueryAndRead,             16, "GetAllUserID_F2V1042", GetAllUserID_F2V1042},
  {Families(2),     VersionIs(1042),                "ReadAllUserID_Sized",  kQueryAndRead,             16, "GetAllUserID_F2V1042", GetAllUserID_F2V1042},
  {Families(7),     VersionFrom(16),                "ReadAllUserID_Sized",  kQueryAndRead,             12, "GetAllUserID_F2V18",   GetAllUserID_F2V18},
  {Families(12),    kAnyVersion,                    "ReadAllUserID_F12",    kQueryAndRead,             20, "GetAllUserID_F12",     GetAllUserID_F12},
  {Families(10),    VersionHasBits(kBatchStreamBit), "ReadAllUserID_F10",   UserIdReader::BatchStream, 8,  "GetAllUserID_F0",      GetAllUserID_F0},
  {kAnyFamily,      kAnyVersion,                    "ReadAllUserID_Sized",  kQueryAndRead,             8,  "GetAllUserID_F0",      GetAllUserID_F0},
};
// clang-format on

}  // namespace

// ReadAllUserIds uses this form, once for each download.
const UserIdRoute& FindUserIdRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kRoutes, family, version);
}

// FetchUserId looks the route up for each entry, so it passes the list's own fetchRoute as the
// memo.
const UserIdRoute& FindUserIdRoute(RouteMemo& memo, uint32_t family, uint32_t version) {
  return RememberedMatchingRow(kRoutes, memo, family, version);
}
