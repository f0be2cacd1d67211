// The three user-attribute commands, which name a user (and one piece of its data) by the
// packed user parameter: enabling or disabling the user, changing its privilege, and setting or
// clearing the duress mark of one of its blocks.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

// Command 269 with the enable flag as it comes; the backup number is not tested (its low four
// bits reach the packed parameter).
int32_t EnableUser(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                   uint32_t backupNumber, uint32_t enableFlag);

// Command 273 with a privilege of 0 to 4.
int32_t ModifyPrivilege(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                        uint32_t backupNumber, uint32_t privilege);

// Command 292 (515 on family 1) with a duress flag of 0 or 1 for the block of backup number 0
// to 9. The enrolment number is not tested against the family's range, only against what the
// packed parameter can carry.
int32_t ModifyDuressFP(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                       uint32_t backupNumber, uint32_t duressFlag);
