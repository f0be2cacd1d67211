// The fault options: which fault, its bytes, and how often it fires.
#include "standins/simulator/OptionTable.h"

namespace {

bool ApplyFault(const char* value, TerminalConfig& config) {
  return FaultFromName(value, &config.fault);
}

bool ApplyFaultBytes(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // Too large a value is refused rather than lowered to the limit, and faultBytes keeps what it
  // had. Unlike in ApplyFaultEvery, 0 is accepted.
  if (!ParseUnsigned(value, 10, kMaxFaultBytes, &n)) return false;
  config.faultBytes = static_cast<uint32_t>(n);
  return true;
}

bool ApplyFaultEvery(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // The value is a period, so 3 stands for every third transfer and 0 would have no meaning.
  // Firing just once is chosen by leaving the option out.
  if (!ParseUnsigned(value, 10, UINT32_MAX, &n) || n == 0) return false;
  config.faultEvery = static_cast<uint32_t>(n);
  return true;
}

const OptionRow kRows[] = {
    {"--fault", "KIND",
     "close-mid-bulk, stall-mid-bulk, malformed-reply or oversized-bulk (default none)",
     ApplyFault},
    {"--fault-bytes", "N",
     "bytes sent before a close or stall, or added by oversized-bulk; up to 16 MiB "
     "(default 0)",
     ApplyFaultBytes},
    {"--fault-every", "K", "fire at every K-th transfer of records (default: once, at the first)",
     ApplyFaultEvery},
};

const OptionRows kFaultOptions("faults", kRows);

}  // namespace
