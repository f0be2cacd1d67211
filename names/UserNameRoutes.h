// The routes of the user-name dispatchers by family and version, GetUserNameByFamily and
// SetUserNameByFamily: the reply block a read receives and the block a write sends. Each table is
// searched from its first row; the first row that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RouteRules.h"
#include "names/NameLayout.h"
#include "names/NameRoutes.h"

struct GetUserNameRoute {
  FamilySet families;
  NameVersionRule version;
  const NameReply* reply;  // its readBy names the implementation
};

struct SetUserNameRoute {
  FamilySet families;
  NameVersionRule version;
  std::string_view implementation;
  const NameLayout* block;  // its builtBy names the function that builds it
  // Parameter 2 of command 283: the enrolment number (true) or 0.
  bool numberInParameter;
};

const GetUserNameRoute& FindGetUserNameRoute(uint32_t family, uint32_t version);
const SetUserNameRoute& FindSetUserNameRoute(uint32_t family, uint32_t version);
