/*
 * Maps a family and version to the way the general log is downloaded and to the way its records
 * are decoded. The two tables are separate but must agree: for one family and version both have to
 * give the same record size, or the fetches would step through the downloaded bytes at the wrong
 * stride. Rows are tried from the top, so a row for a single version has to stand above the wider
 * row that also covers it. The lookups return references to constant rows, which stay valid for
 * the whole run and are never changed.
 */
#include "logs/GeneralLogRoutes.h"

#include "logs/GeneralLogBrandRecords.h"
#include "logs/GeneralLogRecordStore.h"

namespace {

// clang-format off
constexpr GeneralLogReadRoute kReadRoutes[] = {
  // family         version            _ReadGeneralLogData         _ReadAllGLogData         R   transfer  echo
  {Families(1),     kAnyVersion,       "ReadGeneralLogData_F1",    "ReadAllGLogData_F1",    8,  kOnePart, kNoEcho},
  {Families(2),     VersionIs(18),     "ReadGeneralLogData_F11",   "ReadAllGLogData_F11",   13, kOnePart, kEcho},
  {Families(2),     VersionIs(1042),   "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 16, kOnePart, kEcho},
  {Families(2),     kAnyVersion,       "ReadGeneralLogData_F2",    "ReadAllGLogData_F2",    9,  kOnePart, kEcho},
  {Families(3, 13), VersionIs(786),    "ReadGeneralLogData_F11",   "ReadAllGLogData_F11",   13, kOnePart, kEcho},
  {Families(3, 13), VersionIs(1042),   "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 16, kOnePart, kEcho},
  {Families(3, 13), VersionIs(545),    "ReadGeneralLogData_F9",    "ReadAllGLogData_F9",    12, kOnePart, kEcho},
  {Families(3, 13), VersionFrom(512),  "ReadGeneralLogData_Sized", "ReadAllGLogData_Sized", 13, kOnePart, kEcho},
  {Families(3, 13), VersionBelow(512), "ReadGeneralLogData_F2",    "ReadAllGLogData_F2",    9,  kOnePart, kEcho},
  {Families(4, 10), kAnyVersion,       "ReadGeneralLogData_F2",    "ReadAllGLogData_F2",    9,  kOnePart, kEcho},
  {Families(5, 6),  kAnyVersion,       "ReadGeneralLogData_F0",    "ReadAllGLogData_F0",    8,  kOnePart, kEcho},
  {Families(7),     VersionBelow(16),  "ReadGeneralLogData_F7",    "ReadAllGLogData_F7",    12, kTwoPart, kEcho},
  {Families(7),     VersionFrom(16),   "ReadGeneralLogData_F7",    "ReadAllGLogData_F7",    16, kTwoPart, kEcho},
  {Families(8),     VersionIs(1),      "ReadGeneralLogData_F8",    "ReadAllGLogData_F8",    16, kTwoPart, kEcho},
  {Families(8),     kAnyVersion,       "ReadGeneralLogData_F8",    "ReadAllGLogData_F8",    12, kTwoPart, kEcho},
  {Families(9),     kAnyVersion,       "ReadGeneralLogData_F9",    "ReadAllGLogData_F9",    12, kOnePart, kEcho},
  {Families(11),    kAnyVersion,       "ReadGeneralLogData_F11",   "ReadAllGLogData_F11",   13, kOnePart, kEcho},
  {Families(12),    kAnyVersion,       "ReadGeneralLogData_F12",   "ReadAllGLogData_F12",   24, kTwoPart, kEcho},
  {kAnyFamily,      kAnyVersion,       "ReadGeneralLogData_F0",    "ReadAllGLogData_F0",    8,  kOnePart, kEcho},
};
// clang-format on

template <GLogDecoder Decode>
constexpr GeneralLogDecoder Decoder(std::string_view name) {
  // Builds both forms of a decoder from the one template argument, so a row's plain pointer and
  // its storing function cannot differ. Only the name is given by hand and has to be kept in step.
  // kExtended keeps its default of false, so no row of the table writes extWord.
  return {name, Decode, StoreDecodedRecord<Decode>};
}

// clang-format off
constexpr GeneralLogFetchRoute kFetchRoutes[] = {
  // family         version            decoder                                                          R
  {Families(1),     kAnyVersion,       Decoder<GetGeneralLogData_F1>("GetGeneralLogData_F1"),           Size(8)},
  {Families(2),     VersionIs(18),     Decoder<GetGeneralLogData_F2V18>("GetGeneralLogData_F2V18"),     Size(13)},
  {Families(2),     VersionIs(1042),   Decoder<GetGeneralLogData_F2V1042>("GetGeneralLogData_F2V1042"), Size(16)},
  {Families(2),     kAnyVersion,       Decoder<GetGeneralLogData_F2>("GetGeneralLogData_F2"),           Size(9)},
  {Families(3, 13), VersionIs(786),    Decoder<GetGeneralLogData_F3V786>("GetGeneralLogData_F3V786"),   Size(13)},
  {Families(3, 13), VersionIs(545),    Decoder<GetGeneralLogData_F3V545>("GetGeneralLogData_F3V545"),   Size(12)},
  {Families(3, 13), VersionIs(1042),   Decoder<GetGeneralLogData_F3V1042>("GetGeneralLogData_F3V1042"), Size(16)},
  {Families(3, 13), VersionFrom(512),  Decoder<GetGeneralLogData_F3V512>("GetGeneralLogData_F3V512"),   Size(13)},
  {Families(3, 13), VersionBelow(512), Decoder<GetGeneralLogData_F3>("GetGeneralLogData_F3"),           Size(9)},
  {Families(4),     kAnyVersion,       Decoder<GetGeneralLogData_F4>("GetGeneralLogData_F4"),           Size(9)},
  {Families(10),    Low12From(2048),   Decoder<GetGeneralLogData_F3>("GetGeneralLogData_F3"),           Size(9)},
  {Families(11),    kAnyVersion,       Decoder<GetGeneralLogData_F11>("GetGeneralLogData_F11"),         Size(13)},
  {Families(5, 6),  kAnyVersion,       Decoder<GetGeneralLogData_F5>("GetGeneralLogData_F5"),           Size(8)},
  {Families(7),     kAnyVersion,       Decoder<GetGeneralLogData_F7>("GetGeneralLogData_F7"),           Size(12, 16, VersionFrom(16))},
  {Families(8),     kAnyVersion,       Decoder<GetGeneralLogData_F8>("GetGeneralLogData_F8"),           Size(12, 16, VersionIs(1))},
  {Families(12),    kAnyVersion,       Decoder<GetGeneralLogData_F12>("GetGeneralLogData_F12"),         Size(24)},
  {Families(9),     kAnyVersion,       Decoder<GetGeneralLogData_F9>("GetGeneralLogData_F9"),           Size(12)},
  {Families(10),    Low12Below(2048),  Decoder<GetGeneralLogData_F10>("GetGeneralLogData_F10"),         Size(9)},
  {kAnyFamily,      kAnyVersion,       Decoder<GetGeneralLogData_F0>("GetGeneralLogData_F0"),           Size(8)},
};
// clang-format on

}  // namespace

// The last row takes any family and version, so the search ends on a row even for an unlisted
// family: 99 gets the 8-byte, one-part read with echo. For family 3, version 600 passes the rows
// for 786, 1042 and 545 and stops at VersionFrom(512) with 13 bytes, while 545 stops earlier with
// 12.
const GeneralLogReadRoute& FindGeneralLogReadRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kReadRoutes, family, version);
}

// The form for the fetch path, which looks up the route again for each record. The caller passes
// the memo kept in context.glog, so the remembered row belongs to the list being handed out.
const GeneralLogFetchRoute& FindGeneralLogFetchRoute(RouteMemo& memo, uint32_t family,
                                                     uint32_t version) {
  return RememberedMatchingRow(kFetchRoutes, memo, family, version);
}

// Searches from the first row on each call and needs no list. Order matters here even where sizes
// agree: family 3 at version 786 must meet its own row before VersionFrom(512), since both are 13
// bytes but one starts with a user id and the other with the time.
const GeneralLogFetchRoute& FindGeneralLogFetchRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kFetchRoutes, family, version);
}
