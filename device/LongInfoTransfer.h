// Reading and writing a long-info table whole (LongInfoTables.h gives the layouts): command 290
// (family 1: 513) and its reply, then the block by bulk; command 291 (family 1: 514), its reply,
// the block by bulk and a second reply. Parameter 1 is the kind.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

enum LongInfoCommandCode : uint32_t {
  kGetDeviceLongInfoCommand = 290,
  kSetDeviceLongInfoCommand = 291,
  kGetDeviceLongInfoCommandF1 = 513,
  kSetDeviceLongInfoCommandF1 = 514,
};

// `array` is the host's array (read through once more under dotNetMode); it must hold the
// kind's elements. A kind outside 1 to 7, a null array or a write whose check fails: lastError 4,
// nothing sent. A write checks the days of kinds 1, 2 and 6 against the host's local year.
int32_t GetDeviceLongInfoImpl(DeviceContext& context, uint32_t machine, uint32_t kind,
                              int32_t* array);
int32_t SetDeviceLongInfoImpl(DeviceContext& context, uint32_t machine, uint32_t kind,
                              const int32_t* array);
