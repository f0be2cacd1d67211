// The route tables of the general log by family and version: which reader downloads it (with its
// record size, transfer and echo) and which decoder hands its records out. Each table is searched
// from its first row; the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "logs/GeneralLogRecords.h"
#include "logs/LogReadEngine.h"
#include "logs/RouteRules.h"

// A named reader; every reader is the read engine run with its row's description.
struct LogReader {
  std::string_view name;
  ReadKind kind;
};

struct GeneralLogReadRoute {
  FamilySet families;
  VersionRule version;
  const LogReader& newRecordsReader;  // _ReadGeneralLogData
  const LogReader& allRecordsReader;  // _ReadAllGLogData
  uint32_t recordSize;
  Transfer transfer;
  bool echo;
};

// A named decoder; `decode` is null for the decoders not built yet, whose fetch fails with
// lastError 4 and writes nothing.
struct GeneralLogDecoder {
  std::string_view name;
  GLogDecoder decode;
};

// A record size that depends on the version: `size`, or `otherSize` where `other` matches.
struct RecordSizeRule {
  uint32_t size;
  uint32_t otherSize = 0;
  VersionRule other = {VersionTest::Equal, 0xFFFFFFFFu};
  bool hasOther = false;

  constexpr uint32_t Of(uint32_t version) const {
    return hasOther && other.Matches(version) ? otherSize : size;
  }
};

struct GeneralLogFetchRoute {
  FamilySet families;
  VersionRule version;
  const GeneralLogDecoder& decoder;
  RecordSizeRule recordSize;
  char layout;  // 'A' to 'F', or 0 for a layout of the decoder's own
};

const GeneralLogReadRoute& FindGeneralLogReadRoute(uint32_t family, uint32_t version);
const GeneralLogFetchRoute& FindGeneralLogFetchRoute(uint32_t family, uint32_t version);

// Family 8's extended general log: its readers, record size 16, two-part transfer, echo.
extern const LogReader ReadGeneralLogDataExt_F8;
extern const LogReader ReadAllGLogDataExt_F8;
constexpr uint32_t kExtendedGeneralLogRecordSize = 16;
