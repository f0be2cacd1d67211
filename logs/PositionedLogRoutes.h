// The routes of the positioned log reads by family and version: the reader and its record size.
// The records always come in two parts. Each table is searched from its first row; the first row
// that matches wins.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/RouteRules.h"

// The read commands: the general log, the super log, and family 8's extended general log.
constexpr uint32_t kGeneralLogAtPosition = 496;
constexpr uint32_t kSuperLogAtPosition = 497;
constexpr uint32_t kExtendedGeneralLogAtPosition = 500;

struct PositionedReadRoute {
  FamilySet families;
  VersionRule version;
  std::string_view reader;
  uint32_t recordSize;
};

const PositionedReadRoute& FindPositionedGeneralLogRoute(uint32_t family, uint32_t version);
const PositionedReadRoute& FindPositionedSuperLogRoute(uint32_t family, uint32_t version);
