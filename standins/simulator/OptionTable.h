// The simulator's command-line options, contributed by each subsystem from a file of its own:
//
//   namespace {
//   bool ApplyRecords(const char* value, TerminalConfig& config) { ... }
//   const OptionRow kRows[] = {
//       {"--records", "N", "general-log records, 0 to 4000000 (default 100)", ApplyRecords},
//   };
//   const OptionRows kLogOptions("general log", kRows);
//   }  // namespace
//
// The rows register themselves before main runs; CommandLine.h parses them and lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "standins/simulator/TerminalConfig.h"

struct OptionRow {
  const char* name;   // "--records"
  const char* value;  // what follows the option in the help ("N"); null for a flag
  const char* help;   // one line for --help
  // Stores the option in `config`: `value` is the next argument (null for a flag). False when
  // the value is refused.
  bool (*apply)(const char* value, TerminalConfig& config);
};

// A subsystem's options, listed under `heading` in --help. Defined at namespace scope.
class OptionRows {
 public:
  template <size_t N>
  OptionRows(const char* heading, const OptionRow (&rows)[N]) : OptionRows(heading, rows, N) {}
  OptionRows(const char* heading, const OptionRow* rows, size_t count);
};

struct OptionGroup {
  const char* heading;
  std::span<const OptionRow> rows;
};

// Every registered group, in the order of their headings.
std::vector<OptionGroup> RegisteredOptions();

// Reads `text` as an unsigned number in `base` (0: decimal, or hexadecimal after 0x) of at most
// `limit`; false for anything else (empty, a sign, trailing characters, too large).
bool ParseUnsigned(const char* text, int base, uint64_t limit, uint64_t* value);
