// The route tables of the super log by family and version: which reader downloads it (with its
// record size, transfer and echo) and which decoder hands its records out. Each table is searched
// from its first row; the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RecordListRead.h"
#include "core/RouteRules.h"
#include "logs/RecordSizeRule.h"
#include "logs/SuperLogFetch.h"
#include "logs/SuperLogRecords.h"

// Every reader is the read engine run with its row's record size, transfer and echo; the names
// are those of the readers that each row stands for. The two exports route every family and
// version to the same record size, transfer and echo, by different readers.
struct SuperLogReadRoute {
  FamilySet families;
  VersionRule version;
  std::string_view newRecordsReader;  // _ReadSuperLogData
  std::string_view allRecordsReader;  // _ReadAllSLogData
  uint32_t recordSize;
  Transfer transfer;
  bool echo;
};

// A decoder under its name.
struct SuperLogDecoder {
  std::string_view name;
  SLogDecoder decode;
  SLogStore store;  // the decoder with the stores of its fields
};

struct SuperLogFetchRoute {
  FamilySet families;
  VersionRule version;
  SuperLogDecoder decoder;
  RecordSizeRule recordSize;
};

const SuperLogReadRoute& FindSuperLogReadRoute(uint32_t family, uint32_t version);
const SuperLogFetchRoute& FindSuperLogFetchRoute(uint32_t family, uint32_t version);
// The same, remembered with the list that the fetches hand out (core/RouteRules.h).
const SuperLogFetchRoute& FindSuperLogFetchRoute(RouteMemo& memo, uint32_t family,
                                                 uint32_t version);
