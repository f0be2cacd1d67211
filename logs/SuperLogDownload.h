// The download of the super log: the route's reader run as a description on the read engine.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/RecordListRead.h"

// The commands of the super log: 260 answers the total and, once accepted, the read mark; 261
// (0, 0) the total; 261 (start, count) the records, with start and count as its parameters.
constexpr ReadCommands kSuperLogCommands{260, 261, 261, MarkTiming::AfterAccepted,
                                         StartCarrier::Parameters};

// The description of a super-log read with the record size, transfer and echo. The final reply
// is not used.
ReadDescription SuperLogRead(uint32_t recordSize, Transfer transfer, bool echo);

// Runs the reader that the route names for the context's family and version.
int32_t ReadSuperLog(DeviceContext& context, uint32_t machine, ReadKind kind);
