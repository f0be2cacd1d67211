// The big user id as text: lastBigUserId read (after fetching the terminal's own with command
// 498, unless local only) as decimal, hexadecimal and base-36 texts, and written from the first
// text the host gives (and sent with command 499, unless local only).
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"

// The three texts as new BSTRs in *decimal, *hexadecimal and *base36 (none of which may be null);
// written only on success, replacing the pointers without freeing what they held.
int32_t GetLastBigUserIdAsString(DeviceContext& context, uint32_t machine, uint32_t localOnly,
                                 BSTR* decimal, BSTR* hexadecimal, BSTR* base36);

// Reads lastBigUserId from the first present text (a BSTR* and its BSTR not null, its first
// unit not NUL), in the order decimal, hexadecimal, base 36; a text that does not begin with a
// digit of its radix gives 0. No text present: result 0 with lastError 5.
int32_t SetLastBigUserIdAsString(DeviceContext& context, uint32_t machine, uint32_t localOnly,
                                 const BSTR* decimal, const BSTR* hexadecimal, const BSTR* base36);
