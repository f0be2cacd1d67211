// The route of the user-id list by family and version: which reader downloads it, with which
// record size, and which decoder hands its entries out. The table is searched from its first row;
// the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RouteRules.h"
#include "users/UserIdRecords.h"

// How the entries come from the terminal.
enum class UserIdReader : uint8_t {
  QueryAndRead,  // the number of entries, then one block of them
  BatchStream,   // batches, each announced by a reply, until a reply announces none
  TenBatches,    // the number of entries, then exactly ten batches
};

struct UserIdRoute {
  FamilySet families;
  VersionRule version;
  std::string_view readerName;  // _ReadAllUserID
  UserIdReader reader;
  uint32_t recordSize;
  std::string_view decoderName;  // _GetAllUserID
  UserIdDecoder decode;
};

const UserIdRoute& FindUserIdRoute(uint32_t family, uint32_t version);
// The same, remembered with the list that the fetches hand out (core/RouteRules.h).
const UserIdRoute& FindUserIdRoute(RouteMemo& memo, uint32_t family, uint32_t version);
