// The one refusal of this subsystem with a code of its own: a terminal that refuses the upload
// of a 1416-byte enrolment block (backup numbers 0 to 9) with the reason 3 gives lastError 8.
#pragma once

#include <cstdint>

#include "core/CommandExchange.h"

constexpr uint32_t kEnrollBlockRefusalReason = 3;

// The outcome of a refused upload of a 1416-byte block: lastError 8 for the reason 3, else the 5
// that the exchange stored; result 0.
inline int32_t EnrollBlockRefused(Exchange& exchange, const Reply& reply) {
  if (reply.value == kEnrollBlockRefusalReason) exchange.context().lastError = kErrorEnrollRefused;
  return 0;
}
