// The record-size column of the fetch routes: most rows decode one size, a few two by version
// (family 7 from version 16, family 8 at version 1).
#pragma once

#include <cstdint>

#include "core/RouteRules.h"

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

constexpr RecordSizeRule Size(uint32_t size) {
  return {size};
}
// `size`; `otherSize` where the version matches `other`.
constexpr RecordSizeRule Size(uint32_t size, uint32_t otherSize, VersionRule other) {
  return {size, otherSize, other, true};
}
