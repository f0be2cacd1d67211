// The general log's options.
#include "standins/simulator/OptionTable.h"

namespace {

constexpr uint64_t kMostRecords = 4000000;

// A value that ParseUnsigned turns down leaves the configuration unchanged. The limit of 4,000,000
// keeps the cast to 32 bits lossless.
bool ApplyRecords(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  if (!ParseUnsigned(value, 10, kMostRecords, &n)) return false;
  config.records = static_cast<uint32_t>(n);
  return true;
}

// Takes no value, as the null value name in its row shows, so the first parameter is ignored.
bool ApplyExtendedModes(const char*, TerminalConfig& config) {
  config.extendedModes = true;
  return true;
}

const OptionRow kRows[] = {
    {"--records", "N", "general-log records, 0 to 4000000 (default 100)", ApplyRecords},
    {"--extended-modes", nullptr, "the final reply of a read carries 1000 (extended mode codes)",
     ApplyExtendedModes},
};

const OptionRows kLogOptions("general log", kRows);

}  // namespace
