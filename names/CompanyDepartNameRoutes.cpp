#include "names/CompanyDepartNameRoutes.h"

#include "names/CompanyDepartNameLayouts.h"

namespace {

constexpr FamilySet kCompanyFamiliesF5 = Families(5, 6, 7, 8, 12);

// clang-format off
constexpr GetCompanyNameRoute kGetCompanyRoutes[] = {
  // family              version       reply block
  {kCompanyFamiliesF5,   kAnyVersion,  &kGetCompanyNameF5},
  {kAnyFamily,           kAnyVersion,  &kGetCompanyNameF0},
};

constexpr SetCompanyNameRoute kSetCompanyRoutes[] = {
  // family              version       mode 0                   mode 1
  {kCompanyFamiliesF5,   kAnyVersion,  &kSetCompanyNameF5,      &kSetCompanyNameF5},
  {kAnyFamily,           kAnyVersion,  &kSetCompanyNameF0Mode0, &kSetCompanyNameF0Mode1},
};

constexpr IndexRange kF0Read0{0, 29};
constexpr IndexRange kF0Read1{0, 7};
constexpr IndexRange kF0Write1{1, 7};
constexpr IndexRange kF8Read{0, 100};
constexpr IndexRange kF8Write1{1, 100};

constexpr GetDepartNameRoute kGetDepartRoutes[] = {
  // family            version         reply block            kind 0    kind 1
  {Families(8, 12),    kAnyVersion,    &kGetDepartNameF8,     kF8Read,  kF8Read},
  {Families(3, 13),    VersionIs(545), &kGetDepartNameF8,     kF8Read,  kF8Read},
  // GetDepartName_F0, in the form of its family (family 4 with version 545 included).
  {Families(13),       kAnyVersion,    &kGetDepartNameF0F13,  kF0Read0, kF0Read1},
  {kAnyFamily,         kAnyVersion,    &kGetDepartNameF0,     kF0Read0, kF0Read1},
};

// SetDepartName_F0 hands on to UploadDepartNameBlockPre274 below version 274 and to
// UploadDepartNameBlock otherwise, which sends the 30-byte block for family 13 and the 422-byte
// block for the others; its rows are expanded here in that order.
constexpr SetDepartNameRoute kSetDepartRoutes[] = {
  // family            version            implementation      block                    kind 0    kind 1
  {Families(8, 12),    kAnyVersion,       "SetDepartName_F8", &kSetDepartNameF8,       kF8Read,  kF8Write1},
  {Families(3, 13),    VersionIs(545),    "SetDepartName_F8", &kSetDepartNameF8,       kF8Read,  kF8Write1},
  {kAnyFamily,         VersionBelow(274), "SetDepartName_F0", &kDepartNameBlockPre274, kF0Read0, kF0Write1},
  {Families(13),       kAnyVersion,       "SetDepartName_F0", &kDepartNameBlock30,     kF0Read0, kF0Write1},
  {kAnyFamily,         kAnyVersion,       "SetDepartName_F0", &kDepartNameBlock422,    kF0Read0, kF0Write1},
};
// clang-format on

}  // namespace

const GetCompanyNameRoute& FindGetCompanyNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kGetCompanyRoutes, family, version);
}

const SetCompanyNameRoute& FindSetCompanyNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kSetCompanyRoutes, family, version);
}

const GetDepartNameRoute& FindGetDepartNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kGetDepartRoutes, family, version);
}

const SetDepartNameRoute& FindSetDepartNameRoute(uint32_t family, uint32_t version) {
  return FirstMatchingRow(kSetDepartRoutes, family, version);
}
