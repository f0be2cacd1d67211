// Reading, writing and deleting one piece of a user's enrolment data, named by the enrolment
// number and the backup number, with one implementation for every family. The pieces are opaque:
// their bytes go between the host and the terminal unchanged.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"

// The data parameter of a get or set as the export received it: the VARIANT form of
// _GetEnrollData and _SetEnrollData, or the plain buffer of their twins (under dotNetMode a
// pointer to the buffer pointer, read only when the piece is a block).
struct EnrollDataParameter {
  VARIANT* variant = nullptr;
  int32_t* plain = nullptr;
  bool variantForm = false;
};

// Reads one piece: a block into the data parameter, a 4-byte value into *value, and the
// terminal's reply value into *privilege. The outputs are written only on success; a pointer
// that the backup number does not use may be null.
int32_t GetEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                      uint32_t backupNumber, uint32_t* privilege, const EnrollDataParameter& data,
                      uint32_t* value);

// Writes one piece with the privilege: a block from the data parameter, a value from `value`.
// Backup numbers 20 to 37 stand for 0 to 17 (blocks 0 to 9 then written with kind 0).
int32_t SetEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                      uint32_t backupNumber, uint32_t privilege, const EnrollDataParameter& data,
                      uint32_t value);

// Deletes one piece (12 and 13 name deletions of their own; 14 and 16 send nothing).
int32_t DeleteEnrollData(DeviceContext& context, uint32_t machine, uint32_t enrollNumber,
                         uint32_t backupNumber);
