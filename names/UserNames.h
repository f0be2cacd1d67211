// The user-name operations: the name a terminal shows for an enrolled user, read with command 282
// and written with command 283 in the form of the terminal's family and version.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "names/NameOutput.h"
#include "platform/WideText.h"

// Reads the user's name into `name`; 1, or 0 with the reason in lastError (4 for an enrolment
// number outside the family's range or a null output, before anything is selected).
int32_t GetUserNameByFamily(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                            const NameOutput& name);

// Writes the user's name (null, empty or spaces only: a blank name, sent as zeros); 1, or 0 with
// the reason in lastError (5 and nothing sent for a name that the text check refuses).
int32_t SetUserNameByFamily(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                            const WCHAR* name);
