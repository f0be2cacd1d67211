// A user's name prepared in the form that a terminal family stores, without talking to the
// terminal: the family's NameInfoRecord, added to a document as the binary field "NameInfo".
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"

// 1 when the record was appended. The context's family and version choose the record; no link
// call is made. lastError 5 while the record is built, 0 once appended (family 2 with version
// 18 or 1042 leaves lastError as it was); a name that the text check refuses returns 0 with 5 and
// the document untouched.
int32_t AddNameGlyphByFamily(DeviceContext& context, BSTR* document, const WCHAR* name);
