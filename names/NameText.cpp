/*
 * Copies names to and from fixed-width fields, stopping at a zero unit or the field's end.
 */
#include "names/NameText.h"

#include "core/LittleEndian.h"
#include "platform/GlyphLibrary.h"

void WriteNameUnits(uint8_t* field, const WCHAR* name, size_t units) {
  // The bound is tested first: with 12 units, name[12] is never read.
  for (size_t i = 0; i < units && name != nullptr && name[i] != 0; ++i)
    WriteU16(field + 2 * i, static_cast<uint16_t>(name[i]));
}

WideString ReadNameUnits(const uint8_t* field, size_t units) {
  WideString text;
  for (size_t i = 0; i < units; ++i) {
    const uint16_t unit = ReadU16(field + 2 * i);
    if (unit == 0) break;
    text.push_back(static_cast<WCHAR>(unit));
  }
  return text;
}

bool NameFailsTextCheck(const WCHAR* name) {
  // TextPassesCheck runs only for flagged names.
  return TextNeedsCheck(name) != 0 && TextPassesCheck(name) == 0;
}
