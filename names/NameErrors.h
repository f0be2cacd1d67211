// The last-error rules of the name operations that are no exchange's.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

// lastError 5 where a name operation starts without an exchange (a record built for a document,
// the general operation before it finds its "MachineID"), left when it does not finish.
void StoreUnfinished(DeviceContext& context);

// lastError 3, result 0: an answer announced longer than the library receives.
int32_t RefuseAnswerLength(DeviceContext& context);
