// The version column of the name routes: the version tests of the route rules (core/RouteRules.h),
// and where a Part asks for it, single bits of the version that must be set as well (family
// 10's coded name form: low 12 bits at least 2048 and bit 0x1000).
#pragma once

#include <cstdint>

#include "core/RouteRules.h"

struct NameVersionRule {
  VersionRule rule;
  uint32_t bits = 0;  // every one of these bits must be set

  constexpr NameVersionRule(VersionRule versionRule) : rule(versionRule) {}
  constexpr NameVersionRule(VersionRule versionRule, uint32_t requiredBits)
      : rule(versionRule), bits(requiredBits) {}

  constexpr bool Matches(uint32_t version) const {
    return rule.Matches(version) && (version & bits) == bits;
  }
};

constexpr NameVersionRule WithBits(VersionRule rule, uint32_t bits) {
  return NameVersionRule(rule, bits);
}

// Family 10's coded name field (EncodeNameField / DecodeNameField): low 12 bits of the version at
// least 2048, and bit 0x1000 set.
constexpr NameVersionRule kCodedNameVersion = WithBits(Low12From(2048), 0x1000);
