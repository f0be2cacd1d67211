/*
 * Gathers the option groups that other files register from namespace-scope objects into one list
 * sorted by heading, and parses numbers for option values.
 */
#include "standins/simulator/OptionTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The list is made at its first use, because the order in which different files' namespace-scope
// objects are constructed is not fixed.
std::vector<OptionGroup>& Groups() {
  static std::vector<OptionGroup> groups;
  return groups;
}

}  // namespace

OptionRows::OptionRows(const char* heading, const OptionRow* rows, size_t count) {
  std::vector<OptionGroup>& groups = Groups();
  const OptionGroup group{heading, std::span<const OptionRow>(rows, count)};
  // Inserting at the upper bound keeps the list sorted, with equal headings in the order of their
  // registration.
  groups.insert(std::upper_bound(groups.begin(), groups.end(), group,
                                 [](const OptionGroup& a, const OptionGroup& b) {
                                   return std::strcmp(a.heading, b.heading) < 0;
                                 }),
                group);
}

std::vector<OptionGroup> RegisteredOptions() {
  return Groups();
}

bool ParseUnsigned(const char* text, int base, uint64_t limit, uint64_t* value) {
  // strtoull would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text == nullptr || !std::isxdigit(static_cast<unsigned char>(*text))) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, base);
  if (errno != 0 || *end != 0 || v > limit) return false;
  *value = v;
  return true;
}
