// Reading and writing the bell schedule (BellSchedule.h gives the variants): command 288 with
// the block by data before its reply, whose value is the bell value; command 289 with the bell
// value as parameter 1 and the block by data right after it, then the reply.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

enum BellCommandCode : uint32_t {
  kGetBellTimeCommand = 288,
  kSetBellTimeCommand = 289,
};

// `table` is the host's table (read through once more under dotNetMode); it must hold the
// variant's planes. A null table or bell-value pointer, or a write whose check fails: lastError
// 4, nothing sent. On a read the bell value takes the reply's value whenever a reply came.
int32_t GetBellTimeImpl(DeviceContext& context, uint32_t machine, int32_t* bellValue,
                        uint8_t* table);
int32_t SetBellTimeImpl(DeviceContext& context, uint32_t machine, int32_t bellValue,
                        const uint8_t* table);
