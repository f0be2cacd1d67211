// The route tables of the general log by family and version: which reader downloads it (with its
// record size, transfer and echo) and which decoder hands its records out. Each table is searched
// from its first row; the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RecordListRead.h"
#include "core/RouteRules.h"
#include "logs/GeneralLogFetch.h"
#include "logs/GeneralLogRecords.h"
#include "logs/RecordSizeRule.h"

// Every reader is the read engine run with its row's record size, transfer and echo; the names
// are those of the readers that each row stands for.
struct GeneralLogReadRoute {
  FamilySet families;
  VersionRule version;
  std::string_view newRecordsReader;  // _ReadGeneralLogData
  std::string_view allRecordsReader;  // _ReadAllGLogData
  uint32_t recordSize;
  Transfer transfer;
  bool echo;
};

// A decoder under its name, and the decoder with the stores of its fields.
struct GeneralLogDecoder {
  std::string_view name;
  GLogDecoder decode;
  GLogStore store;
};

struct GeneralLogFetchRoute {
  FamilySet families;
  VersionRule version;
  GeneralLogDecoder decoder;
  RecordSizeRule recordSize;
};

const GeneralLogReadRoute& FindGeneralLogReadRoute(uint32_t family, uint32_t version);
const GeneralLogFetchRoute& FindGeneralLogFetchRoute(uint32_t family, uint32_t version);
// The same, remembered with the list that the fetches hand out (core/RouteRules.h).
const GeneralLogFetchRoute& FindGeneralLogFetchRoute(RouteMemo& memo, uint32_t family,
                                                     uint32_t version);

// Family 8's extended general log (ReadGeneralLogDataExt_F8, ReadAllGLogDataExt_F8, and the
// fetch GetGeneralLogDataExt_F8): record size 16, two-part transfer, echo.
constexpr uint32_t kExtendedLogFamily = 8;
constexpr uint32_t kExtendedGeneralLogRecordSize = 16;
