// The routes of the company-name and department-name operations by family and version, and the
// department indexes that each implementation accepts. Each table is searched from its first
// row; the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RouteRules.h"
#include "names/NameLayout.h"

struct GetCompanyNameRoute {
  FamilySet families;
  VersionRule version;
  const NameReply* reply;
};

struct SetCompanyNameRoute {
  FamilySet families;
  VersionRule version;
  const NameLayout* mode0;  // the block of each mode
  const NameLayout* mode1;
};

// The indexes a department implementation accepts, for kind 0 and kind 1 (signed, inclusive).
struct IndexRange {
  int32_t first;
  int32_t last;

  constexpr bool Contains(int32_t index) const { return index >= first && index <= last; }
};

struct GetDepartNameRoute {
  FamilySet families;
  VersionRule version;
  const NameReply* reply;
  IndexRange kind0;
  IndexRange kind1;
};

struct SetDepartNameRoute {
  FamilySet families;
  VersionRule version;
  std::string_view implementation;
  const NameLayout* block;
  IndexRange kind0;
  IndexRange kind1;
};

const GetCompanyNameRoute& FindGetCompanyNameRoute(uint32_t family, uint32_t version);
const SetCompanyNameRoute& FindSetCompanyNameRoute(uint32_t family, uint32_t version);
const GetDepartNameRoute& FindGetDepartNameRoute(uint32_t family, uint32_t version);
const SetDepartNameRoute& FindSetDepartNameRoute(uint32_t family, uint32_t version);
