// The super log's options.
#include "standins/simulator/OptionTable.h"

namespace {

constexpr uint64_t kMostRecords = 4000000;

bool ApplySuperRecords(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // A value that does not parse leaves the configuration as it was. The limit passed here fits in
  // 32 bits, so the cast below loses nothing.
  if (!ParseUnsigned(value, 10, kMostRecords, &n)) return false;
  config.superLog.records = static_cast<uint32_t>(n);
  return true;
}

const OptionRow kRows[] = {
    {"--super-records", "N", "super-log records, 0 to 4000000 (default 100)", ApplySuperRecords},
};

const OptionRows kSuperLogOptions("super log", kRows);

}  // namespace
