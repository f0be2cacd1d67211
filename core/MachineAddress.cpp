/*
 * Turns a prefix and number into a host name, finds its IPv4 address and formats addresses as
 * text. Addresses set by hand are kept in a locked map and take precedence over the resolver,
 * whose answers are not stored there.
 */
#include "core/MachineAddress.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/HostLookup.h"

namespace {

std::mutex& AnswerLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, uint32_t>& Answers() {
  static std::map<std::string, uint32_t> answers;
  return answers;
}

}  // namespace

bool BuildHostName(const std::string& prefix, int32_t number, std::string& name) {
  if (prefix.size() > kMaxHostNameBytes) return false;
  char digits[16];
  // Number 42 gives "_00000042"; the longest result, for the lowest int, is 12 characters and
  // fits. The output name is written only on success.
  const int n = std::snprintf(digits, sizeof digits, "_%08d", static_cast<int>(number));
  if (n < 0 || prefix.size() + static_cast<size_t>(n) > kMaxHostNameBytes) return false;
  name = prefix + digits;
  return true;
}

bool LookUpMachineAddress(const std::string& name, uint32_t& address) {
  {
    // The inner block releases the lock before the resolver runs, so a slow lookup does not hold
    // up other threads.
    std::lock_guard<std::mutex> lock(AnswerLock());
    const auto found = Answers().find(name);
    if (found != Answers().end()) {
      address = found->second;
      return true;
    }
  }
  return ResolveIPv4(name.c_str(), address);
}

void SetMachineAddress(const std::string& name, uint32_t address) {
  std::lock_guard<std::mutex> lock(AnswerLock());
  // Zero serves as "no entry", which sends the name back to the resolver.
  if (address == 0) {
    Answers().erase(name);
  } else {
    Answers()[name] = address;
  }
}

WideString FormatAddressText(uint32_t address) {
  // Four groups of three digits, three dots and the terminator fill exactly 16 bytes; the highest
  // byte comes first, and 7 prints as "007".
  char dotted[16];
  std::snprintf(dotted, sizeof dotted, "%03u.%03u.%03u.%03u", address >> 24, (address >> 16) & 255,
                (address >> 8) & 255, address & 255);
  WideString text;
  for (const char* p = dotted; *p != 0; ++p)
    text.push_back(static_cast<WCHAR>(*p));
  return text;
}
