// The user table's options.
#include "standins/simulator/OptionTable.h"

namespace {

// The help text in kRows repeats this bound, so the two change together.
constexpr uint64_t kMostUsers = 10000;

bool ApplyUsers(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // The configuration is written only after the value parses, so a refused one leaves the default
  // in place.
  if (!ParseUnsigned(value, 10, kMostUsers, &n)) return false;
  config.users.users = static_cast<uint32_t>(n);
  return true;
}

bool ApplyEndAfterWrites(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // Zero is refused because the field uses 0 for never; leaving the option out gives that.
  if (!ParseUnsigned(value, 10, UINT32_MAX, &n) || n == 0) return false;
  config.users.endAfterWrites = static_cast<uint32_t>(n);
  return true;
}

const OptionRow kRows[] = {
    {"--users", "N", "users in the table, 0 to 10000 (default 10)", ApplyUsers},
    {"--end-after-writes", "K",
     "end every connection after K writes of enrolment data (default: never)", ApplyEndAfterWrites},
};

const OptionRows kUserOptions("user data", kRows);

}  // namespace
