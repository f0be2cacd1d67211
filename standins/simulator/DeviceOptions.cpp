// The device options: serial number, product code, unique id and backup number.
#include <cstring>

#include "standins/simulator/OptionTable.h"

namespace {

// A text of 1 to 32 printable ASCII characters.
bool ParseDeviceText(const char* value, std::string& text) {
  const size_t length = std::strlen(value);
  // The same limit as the block SendText fills, so a text set by an option is never cut when it is
  // sent.
  if (length == 0 || length > kDeviceTextBytes) return false;
  for (size_t i = 0; i < length; ++i) {
    // Refuses bytes above 0x7E whether char is signed or not: 0xE9 is -23 as a signed char and
    // fails the first test, or 233 and fails the second.
    if (value[i] < 0x20 || value[i] > 0x7E) return false;
  }
  // Assigned only after every character passed, so a refused text leaves the earlier one in place.
  text = value;
  return true;
}

bool ApplySerialNumber(const char* value, TerminalConfig& config) {
  return ParseDeviceText(value, config.device.serialNumber);
}

bool ApplyProductCode(const char* value, TerminalConfig& config) {
  return ParseDeviceText(value, config.device.productCode);
}

bool ApplyUniqueId(const char* value, TerminalConfig& config) {
  // Read as one number, so its leading digits become the high bytes, which GetUniqueId sends
  // first.
  return ParseUnsigned(value, 16, UINT64_MAX, &config.device.uniqueId);
}

bool ApplyBackupNumber(const char* value, TerminalConfig& config) {
  uint64_t n = 0;
  // The limit is the largest value the field can hold, so the cast below loses nothing.
  if (!ParseUnsigned(value, 0, UINT32_MAX, &n)) return false;
  config.device.backupNumber = static_cast<uint32_t>(n);
  return true;
}

const OptionRow kRows[] = {
    {"--serial-number", "TEXT", "serial number, 1 to 32 ASCII characters (default OXS-2026-000001)",
     ApplySerialNumber},
    {"--product-code", "TEXT", "product code, 1 to 32 ASCII characters (default ORVEX-SIM)",
     ApplyProductCode},
    {"--unique-id", "HEX", "unique id, 16 hexadecimal digits (default 0011223344556677)",
     ApplyUniqueId},
    {"--backup-number", "N", "the backup number value of command 277 (default 1)",
     ApplyBackupNumber},
};

const OptionRows kDeviceOptions("device", kRows);

}  // namespace
