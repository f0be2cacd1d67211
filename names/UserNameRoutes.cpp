#include "names/UserNameRoutes.h"

#include "names/UserNameLayouts.h"

namespace {

constexpr bool kNumber = true;
constexpr bool kZero = false;

// clang-format off
constexpr GetUserNameRoute kGetRoutes[] = {
  // family            version             reply block
  {Families(8, 12),    kAnyVersion,        &kGetUserNameF8},
  {Families(3, 13),    VersionIs(545),     &kGetUserNameF8},
  {Families(9),        VersionIs(0),       &kGetUserNameF8},
  // GetUserName_F3, in the form of its family and version.
  {Families(10),       kCodedNameVersion,  &kGetUserNameF3Coded},
  {Families(13),       kAnyVersion,        &kGetUserNameF3F13},
  {Families(3, 4, 11), kAnyVersion,        &kGetUserNameF3},
  {Families(10),       Low12From(2048),    &kGetUserNameF3},
  {Families(5),        kAnyVersion,        &kGetUserNameF5},
  {Families(6),        kAnyVersion,        &kGetUserNameF6},
  {Families(9),        VersionIs(1),       &kGetUserNameF6},
  // 0, 1, 2, 7, 9 with another version, 10 with low 12 bits below 2048.
  {kAnyFamily,         kAnyVersion,        &kGetUserNameF0},
};

// SetUserName_F3 sends the pre-274 block below version 274 and UploadUserNameBlock's otherwise;
// UploadUserNameBlock (also for SetUserName_F11) the coded block for family 10 with the coded
// version, the 30-byte block for family 13, else the 422-byte block. Their rows are expanded
// here in that order.
constexpr SetUserNameRoute kSetRoutes[] = {
  // family            version             implementation       block                  parameter 2
  {Families(8, 12),    kAnyVersion,        "SetUserName_F8",    &kSetUserNameF8,       kNumber},
  {Families(3, 13),    VersionIs(545),     "SetUserName_F8",    &kSetUserNameF8,       kNumber},
  {Families(3, 4, 13), VersionBelow(274),  "SetUserName_F3",    &kUserNameBlockPre274, kZero},
  {Families(13),       kAnyVersion,        "SetUserName_F3",    &kUserNameBlock30,     kZero},
  {Families(3, 4),     kAnyVersion,        "SetUserName_F3",    &kUserNameBlock422,    kZero},
  {Families(5),        kAnyVersion,        "SetUserName_F5",    &kSetUserNameF5,       kZero},
  {Families(6),        kAnyVersion,        "SetUserName_F6",    &kSetUserNameF6,       kZero},
  {Families(9),        VersionIs(0),       "SetUserName_F9V0",  &kSetUserNameF9V0,     kZero},
  {Families(9),        VersionIs(1),       "SetUserName_F9V1",  &kSetUserNameF9V1,     kZero},
  {Families(10),       Low12Below(2048),   "SetUserName_F10",   &kSetUserNameF10,      kZero},
  {Families(10),       kCodedNameVersion,  "SetUserName_F11",   &kUserNameBlockCoded,  kZero},
  {Families(10, 11),   kAnyVersion,        "SetUserName_F11",   &kUserNameBlock422,    kZero},
  // 0, 1, 2, 7, 9 with another version.
  {kAnyFamily,         kAnyVersion,        "SetUserName_F0",    &kSetUserNameF0,       kNumber},
};
// clang-format on

}  // namespace

const GetUserNameRoute& FindGetUserNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kGetRoutes, family, version);
}

const SetUserNameRoute& FindSetUserNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kSetRoutes, family, version);
}
