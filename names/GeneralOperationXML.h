// The general XML operation: a request that the host writes as a tagged-text document goes to
// the terminal that its "MachineID" field names (command 512), and the terminal's answer, a
// tagged-text document too, replaces the request. For the families that keep user names in a
// glyph record or as fixed-width text, a "SetUserName" request gains the family's name record
// as "NameInfo", and the answer to a "GetUserName" request gains the name in UTF-16 as
// "UserName".
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "platform/OleAutomation.h"

// What the operation ended with: the export's result, or the field error, which the export
// raises once every object of the operation is gone (on Windows the raise is a structured
// exception, whose unwind runs no destructor).
struct GeneralOperationOutcome {
  int32_t result = 0;
  bool fieldError = false;
};

// The context names the family, the version and the lastError; the terminal is the one of the
// request's "MachineID", which must be registered with this library (else result 0, lastError 4,
// nothing sent). A "MachineID" that is missing, of 20 characters or more, or whose closing tag
// comes first: result 0, lastError 5, nothing sent. An answer announced longer than 16,000,000
// bytes: result 0, lastError 3, nothing received. The document changes only on success.
GeneralOperationOutcome GeneralOperationXML(DeviceContext& context, BSTR* document);

// The longest answer the operation receives.
constexpr uint32_t kLongestAnswer = 16000000;
