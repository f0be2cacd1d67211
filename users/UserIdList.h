// The user-id list: downloaded whole by the reader that the route names, then handed out one
// entry per fetch, decoded, through the fetch frame. The 16- and 20-byte entries leave their big
// user id in lastBigUserId.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "core/ExchangeLock.h"

// Reads the terminal's whole user-id list. 1: read (lastError 6 when it is empty, but for the
// ten-batch read, which reports 0); 0: failure, reason in lastError.
int32_t ReadAllUserIds(DeviceContext& context, uint32_t machine);

// The five outputs of a fetch, in the order of the export's parameters; a null one is skipped.
struct UserIdOutputs {
  uint32_t* enrollNumber;
  uint32_t* machine;
  uint32_t* backupNumber;
  uint32_t* privilege;
  uint32_t* enableValue;
};

// Hands out the entry at the cursor. 0 with lastError 4 for a machine number other than the
// list's owner, 6 at the end of the list.
int32_t FetchUserId(const ExchangeLock& held, DeviceContext& context, uint32_t machine,
                    const UserIdOutputs& out);
