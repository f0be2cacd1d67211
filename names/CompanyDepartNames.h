// The company name and the department names that a terminal shows: commands 284 and 285 for the
// company name, 293 and 294 for a department's, in the form of the terminal's family and version.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"
#include "names/NameOutput.h"
#include "platform/WideText.h"

int32_t GetCompanyNameByFamily(DeviceContext& context, uint32_t machine, const NameOutput& name);

// Mode 0 or 1 (compared unsigned); family 0's form sends the name's glyph record only in mode 1,
// which needs a name that is not blank (else lastError 4, nothing sent).
int32_t SetCompanyNameByFamily(DeviceContext& context, uint32_t machine, uint32_t mode,
                               const WCHAR* name);

// A department by kind (0 or 1) and index; kind 1 goes out as index - 1. A read that the
// terminal answers with the value 1 but no name gives the empty name.
int32_t GetDepartNameByFamily(DeviceContext& context, uint32_t machine, int32_t index, int32_t kind,
                              const NameOutput& name);
int32_t SetDepartNameByFamily(DeviceContext& context, uint32_t machine, int32_t index, int32_t kind,
                              const WCHAR* name);
