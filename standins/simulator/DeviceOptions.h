// What names a simulated terminal and what it answers for itself (DeviceOptions.cpp): its serial
// number and product code (ANSI text of at most 32 bytes), its unique id (8 bytes) and its
// backup number value.
#pragma once

#include <cstdint>
#include <string>

struct DeviceOptions {
  std::string serialNumber = "OXS-2026-000001";
  std::string productCode = "ORVEX-SIM";
  uint64_t uniqueId = 0x0011223344556677;  // its 8 bytes go out first byte first: 00 11 22 ...
  uint32_t backupNumber = 1;
};

constexpr size_t kDeviceTextBytes = 32;
