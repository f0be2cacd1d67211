#include "logs/GeneralLogRoutes.h"

namespace {

constexpr bool kEcho = true;
constexpr bool kNoEcho = false;
constexpr Transfer kOnePart = Transfer::OnePart;
constexpr Transfer kTwoPart = Transfer::TwoPart;

#define ORVEX_NEW_READER(name)  \
  constexpr LogReader name {    \
#name, ReadKind::NewRecords \
  }
#define ORVEX_ALL_READER(name)  \
  constexpr LogReader name {    \
#name, ReadKind::AllRecords \
  }

ORVEX_NEW_READER(ReadGeneralLogData_F0);
ORVEX_NEW_READER(ReadGeneralLogData_F1);
ORVEX_NEW_READER(ReadGeneralLogData_F2);
ORVEX_NEW_READER(ReadGeneralLogData_F7);
ORVEX_NEW_READER(ReadGeneralLogData_F8);
ORVEX_NEW_READER(ReadGeneralLogData_F9);
ORVEX_NEW_READER(ReadGeneralLogData_F11);
ORVEX_NEW_READER(ReadGeneralLogData_F12);
ORVEX_NEW_READER(ReadGeneralLogData_Sized);
ORVEX_ALL_READER(ReadAllGLogData_F0);
ORVEX_ALL_READER(ReadAllGLogData_F1);
ORVEX_ALL_READER(ReadAllGLogData_F2);
ORVEX_ALL_READER(ReadAllGLogData_F7);
ORVEX_ALL_READER(ReadAllGLogData_F8);
ORVEX_ALL_READER(ReadAllGLogData_F9);
ORVEX_ALL_READER(ReadAllGLogData_F11);
ORVEX_ALL_READER(ReadAllGLogData_F12);
ORVEX_ALL_READER(ReadAllGLogData_Sized);

// clang-format off
constexpr GeneralLogReadRoute kReadRoutes[] = {
  // family             version           _ReadGeneralLogData        _ReadAllGLogData         R   transfer  echo
  {Families(1),         kAnyVersion,      ReadGeneralLogData_F1,     ReadAllGLogData_F1,      8,  kOnePart, kNoEcho},
  {Families(2),         VersionIs(18),    ReadGeneralLogData_F11,    ReadAllGLogData_F11,     13, kOnePart, kEcho},
  {Families(2),         VersionIs(1042),  ReadGeneralLogData_Sized,  ReadAllGLogData_Sized,   16, kOnePart, kEcho},
  {Families(2),         kAnyVersion,      ReadGeneralLogData_F2,     ReadAllGLogData_F2,      9,  kOnePart, kEcho},
  {Families(3, 13),     VersionIs(786),   ReadGeneralLogData_F11,    ReadAllGLogData_F11,     13, kOnePart, kEcho},
  {Families(3, 13),     VersionIs(1042),  ReadGeneralLogData_Sized,  ReadAllGLogData_Sized,   16, kOnePart, kEcho},
  {Families(3, 13),     VersionIs(545),   ReadGeneralLogData_F9,     ReadAllGLogData_F9,      12, kOnePart, kEcho},
  {Families(3, 13),     VersionFrom(512), ReadGeneralLogData_Sized,  ReadAllGLogData_Sized,   13, kOnePart, kEcho},
  {Families(3, 13),     VersionBelow(512),ReadGeneralLogData_F2,     ReadAllGLogData_F2,      9,  kOnePart, kEcho},
  {Families(4, 10),     kAnyVersion,      ReadGeneralLogData_F2,     ReadAllGLogData_F2,      9,  kOnePart, kEcho},
  {Families(5, 6),      kAnyVersion,      ReadGeneralLogData_F0,     ReadAllGLogData_F0,      8,  kOnePart, kEcho},
  {Families(7),         VersionBelow(16), ReadGeneralLogData_F7,     ReadAllGLogData_F7,      12, kTwoPart, kEcho},
  {Families(7),         VersionFrom(16),  ReadGeneralLogData_F7,     ReadAllGLogData_F7,      16, kTwoPart, kEcho},
  {Families(8),         VersionIs(1),     ReadGeneralLogData_F8,     ReadAllGLogData_F8,      16, kTwoPart, kEcho},
  {Families(8),         kAnyVersion,      ReadGeneralLogData_F8,     ReadAllGLogData_F8,      12, kTwoPart, kEcho},
  {Families(9),         kAnyVersion,      ReadGeneralLogData_F9,     ReadAllGLogData_F9,      12, kOnePart, kEcho},
  {Families(11),        kAnyVersion,      ReadGeneralLogData_F11,    ReadAllGLogData_F11,     13, kOnePart, kEcho},
  {Families(12),        kAnyVersion,      ReadGeneralLogData_F12,    ReadAllGLogData_F12,     24, kTwoPart, kEcho},
  {kAnyFamily,          kAnyVersion,      ReadGeneralLogData_F0,     ReadAllGLogData_F0,      8,  kOnePart, kEcho},
};
// clang-format on

#define ORVEX_DECODER(name)                  \
  constexpr GeneralLogDecoder name##_Entry { \
#name, name                              \
  }
#define ORVEX_LATER_DECODER(name)            \
  constexpr GeneralLogDecoder name##_Entry { \
#name, nullptr                           \
  }

ORVEX_DECODER(GetGeneralLogData_F0);
ORVEX_DECODER(GetGeneralLogData_F1);
ORVEX_DECODER(GetGeneralLogData_F2);
ORVEX_DECODER(GetGeneralLogData_F2V18);
ORVEX_DECODER(GetGeneralLogData_F2V1042);
ORVEX_DECODER(GetGeneralLogData_F3);
ORVEX_DECODER(GetGeneralLogData_F3V512);
ORVEX_DECODER(GetGeneralLogData_F3V545);
ORVEX_DECODER(GetGeneralLogData_F3V786);
ORVEX_DECODER(GetGeneralLogData_F3V1042);
ORVEX_DECODER(GetGeneralLogData_F10);
ORVEX_DECODER(GetGeneralLogData_F11);
ORVEX_LATER_DECODER(GetGeneralLogData_F4);
ORVEX_LATER_DECODER(GetGeneralLogData_F5);
ORVEX_LATER_DECODER(GetGeneralLogData_F7);
ORVEX_LATER_DECODER(GetGeneralLogData_F8);
ORVEX_LATER_DECODER(GetGeneralLogData_F9);
ORVEX_LATER_DECODER(GetGeneralLogData_F12);

constexpr RecordSizeRule Size(uint32_t size) {
  return {size};
}
// `size`; `otherSize` where the version matches `other`.
constexpr RecordSizeRule Size(uint32_t size, uint32_t otherSize, VersionRule other) {
  return {size, otherSize, other, true};
}

// clang-format off
constexpr GeneralLogFetchRoute kFetchRoutes[] = {
  // family          version            decoder                            R                          layout
  {Families(1),      kAnyVersion,       GetGeneralLogData_F1_Entry,        Size(8),                   'A'},
  {Families(2),      VersionIs(18),     GetGeneralLogData_F2V18_Entry,     Size(13),                  'D'},
  {Families(2),      VersionIs(1042),   GetGeneralLogData_F2V1042_Entry,   Size(16),                  'E'},
  {Families(2),      kAnyVersion,       GetGeneralLogData_F2_Entry,        Size(9),                   'B'},
  {Families(3, 13),  VersionIs(786),    GetGeneralLogData_F3V786_Entry,    Size(13),                  'D'},
  {Families(3, 13),  VersionIs(545),    GetGeneralLogData_F3V545_Entry,    Size(12),                  'F'},
  {Families(3, 13),  VersionIs(1042),   GetGeneralLogData_F3V1042_Entry,   Size(16),                  'E'},
  {Families(3, 13),  VersionFrom(512),  GetGeneralLogData_F3V512_Entry,    Size(13),                  'C'},
  {Families(3, 13),  VersionBelow(512), GetGeneralLogData_F3_Entry,        Size(9),                   'B'},
  {Families(4),      kAnyVersion,       GetGeneralLogData_F4_Entry,        Size(9),                   'B'},
  {Families(10),     Low12From(2048),   GetGeneralLogData_F3_Entry,        Size(9),                   'B'},
  {Families(11),     kAnyVersion,       GetGeneralLogData_F11_Entry,       Size(13),                  'C'},
  {Families(5, 6),   kAnyVersion,       GetGeneralLogData_F5_Entry,        Size(8),                   'A'},
  {Families(7),      kAnyVersion,       GetGeneralLogData_F7_Entry,        Size(12, 16, VersionFrom(16)), 0},
  {Families(8),      kAnyVersion,       GetGeneralLogData_F8_Entry,        Size(12, 16, VersionIs(1)),    0},
  {Families(12),     kAnyVersion,       GetGeneralLogData_F12_Entry,       Size(24),                  0},
  {Families(9),      kAnyVersion,       GetGeneralLogData_F9_Entry,        Size(12),                  0},
  {Families(10),     Low12Below(2048),  GetGeneralLogData_F10_Entry,       Size(9),                   'B'},
  {kAnyFamily,       kAnyVersion,       GetGeneralLogData_F0_Entry,        Size(8),                   'A'},
};
// clang-format on

}  // namespace

const LogReader ReadGeneralLogDataExt_F8{"ReadGeneralLogDataExt_F8", ReadKind::NewRecords};
const LogReader ReadAllGLogDataExt_F8{"ReadAllGLogDataExt_F8", ReadKind::AllRecords};

const GeneralLogReadRoute& FindGeneralLogReadRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kReadRoutes, family, version);
}

const GeneralLogFetchRoute& FindGeneralLogFetchRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kFetchRoutes, family, version);
}
