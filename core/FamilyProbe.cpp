#include "core/FamilyProbe.h"

#include <cstdio>

#include "platform/DebugOutput.h"

namespace {

// One identification word pattern: the bits of `mask` must equal `pattern`.
struct IdentificationRow {
  uint32_t mask;
  uint32_t pattern;
  uint32_t family;
  int versionShift;  // version := word >> shift; -1 leaves version unchanged
};

// The rows exclude each other, so at most one matches.
constexpr IdentificationRow kIdentificationTable[] = {
    {0x0000FFFF, 0x0100, 2, 16},     //
    {0x0000FFFF, 0x2960, 3, 16},     //
    {0x0000FFFF, 0x2966, 13, 16},    //
    {0x0000FFFF, 0x2962, 4, 16},     //
    {0xFFFFFFFF, 0x2910, 5, -1},     // the whole word
    {0xFFFFFFFF, 0x2912, 6, -1},     // the whole word
    {0x00FFFFFF, 0x012910, 7, 24},   //
    {0x0000FFFF, 0x3600, 8, 16},     //
    {0x0000FFFF, 0x1005, 9, 16},     //
    {0x0000FFFF, 0xA300, 10, 16},    //
    {0x0000FFFF, 0xA500, 11, 16},    //
    {0x00FFFFFF, 0x01FACE, 12, 24},  //
};

}  // namespace

void ApplyIdentificationWord(DeviceContext& context, uint32_t word) {
  for (const IdentificationRow& row : kIdentificationTable) {
    if ((word & row.mask) != row.pattern) continue;
    context.family = row.family;
    if (row.versionShift >= 0) context.version = word >> row.versionShift;
    return;
  }
}

void WriteTypeDebugText(const DeviceContext& context) {
  char text[64];
  std::snprintf(text, sizeof text, "ORVEX: type = %d, version = %x",
                static_cast<int>(context.family), static_cast<unsigned>(context.version));
  WCHAR wide[64];
  size_t i = 0;
  for (; text[i] != 0 && i + 1 < sizeof wide / sizeof wide[0]; ++i) {
    wide[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
  }
  wide[i] = 0;
  WriteDebugText(wide);
}

int32_t ProbeDeviceType(Exchange& exchange) {
  DeviceContext& context = exchange.context();
  if (!exchange.Send(kProbeCommand, 1, 0)) return 0;
  Reply reply;
  const bool received = exchange.Receive(reply);
  // A reply that did not come decodes as 0, which matches no family, whatever the link left in
  // the word.
  ApplyIdentificationWord(context, received ? reply.value : 0);
  WriteTypeDebugText(context);
  return received ? 1 : 0;
}
