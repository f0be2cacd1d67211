// The probe that learns a terminal's family and version from its identification word.
#pragma once

#include <cstdint>

#include "core/CommandExchange.h"
#include "core/DeviceContext.h"

constexpr uint32_t kProbeCommand = 82;

// Sets family (and, where the matching row says, version) from an identification word. A word
// that matches no row leaves both as they were.
void ApplyIdentificationWord(DeviceContext& context, uint32_t word);

// Sends the probe on the exchange, decodes its reply word (0 when none came; the status is not
// tested) and writes the debug text. Returns the result of the reply's receive, or 0 when the
// command was not sent (then no debug text).
int32_t ProbeDeviceType(Exchange& exchange);

// Writes "ORVEX: type = %d, version = %x" with the context's family and version.
void WriteTypeDebugText(const DeviceContext& context);
