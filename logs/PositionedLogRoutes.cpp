/*
 * Maps a device's family and version to the reader name and record size of a positioned read, with
 * one table per log. Row order matters: the rows of families 3 and 13 for one exact version stand
 * before their kAnyVersion row, which would otherwise hide them. The catch-all last row gives
 * every lookup a match.
 */
#include "logs/PositionedLogRoutes.h"

namespace {

// clang-format off
constexpr PositionedReadRoute kGeneralLogRoutes[] = {
  // family         version          reader                    R
  {Families(12),    kAnyVersion,     "ReadGLogWithPos_F12",    24},
  {Families(3, 13), VersionIs(786),  "ReadGLogWithPos_Sized",  13},
  {Families(3, 13), VersionIs(1042), "ReadGLogWithPos_Sized",  16},
  {Families(3, 13), kAnyVersion,     "ReadGLogWithPos_Sized",  9},
  {Families(4),     kAnyVersion,     "ReadGLogWithPos_Sized",  9},
  {Families(8),     VersionIs(1),    "ReadGLogWithPos_F0",     16},
  {kAnyFamily,      kAnyVersion,     "ReadGLogWithPos_F0",     12},
};

// The sizes must agree with those the super-log fetch uses for the same device, or its cursor
// would step into the middle of records. Family 3 at version 1042 stops at the third row with 26
// bytes; at version 800 it falls to the fourth with 12.
constexpr PositionedReadRoute kSuperLogRoutes[] = {
  // family         version          reader                    R
  {Families(12),    kAnyVersion,     "ReadSLogWithPos_F12",    28},
  {Families(3, 13), VersionIs(786),  "ReadSLogWithPos_Sized",  20},
  {Families(3, 13), VersionIs(1042), "ReadSLogWithPos_Sized",  26},
  {Families(3, 13), kAnyVersion,     "ReadSLogWithPos_Sized",  12},
  {Families(4),     kAnyVersion,     "ReadSLogWithPos_Sized",  12},
  {Families(8),     VersionIs(1),    "ReadSLogWithPos_F0",     24},
  {kAnyFamily,      kAnyVersion,     "ReadSLogWithPos_F0",     16},
};
// clang-format on

}  // namespace

const PositionedReadRoute& FindPositionedGeneralLogRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kGeneralLogRoutes, family, version);
}

const PositionedReadRoute& FindPositionedSuperLogRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kSuperLogRoutes, family, version);
}
