// The download of the general log: the route's reader run as a description on the read engine.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/RecordListRead.h"

// The commands of the general log and of family 8's extended general log.
constexpr ReadCommands kGeneralLogCommands{262, 263, 263, MarkTiming::Always, StartCarrier::Block};
constexpr ReadCommands kExtendedGeneralLogCommands{262, 297, 297, MarkTiming::Always,
                                                   StartCarrier::Block};

// Sets glogExtendedFormat from a completed general-log read's final reply (1000: extended).
void SetGeneralLogFormat(DeviceContext& context, const Reply& finalReply);

// The description of a general-log read with the commands, record size, transfer and echo.
ReadDescription GeneralLogRead(const ReadCommands& commands, uint32_t recordSize, Transfer transfer,
                               bool echo);

// Runs the reader that the route names for the context's family and version.
int32_t ReadGeneralLog(DeviceContext& context, uint32_t machine, ReadKind kind);

// Family 8's extended general log (the caller checks the family).
int32_t ReadExtendedGeneralLog(DeviceContext& context, uint32_t machine, ReadKind kind);
