// What a simulated terminal keeps of itself for the run: its clock (set by the host, then
// running), its information settings, whether it is enabled, its door, its long-info tables and
// its bell schedule. Its serial number, product code, unique id and backup number come from the
// configuration (DeviceOptions.h); the counts it reports and the data it clears belong to the
// other parts of its state (StoredData.h).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "standins/simulator/TerminalConfig.h"

constexpr uint32_t kDeviceSettingCount = 27;  // information settings 1 to 27
constexpr uint32_t kLongInfoKinds = 7;        // long-info tables 1 to 7

// The block size of a long-info kind from 1 to 7; 0 for any other kind.
uint32_t LongInfoBlockBytes(uint32_t kind);
// The entries of the bell schedule of a family and version: 8 for family 1, 10 for families 4
// to 6, 24 for families 8, 10, 11 and 12 and for 3 and 13 above version 261, else 12.
uint32_t BellEntries(uint32_t family, uint32_t version);

struct DeviceState {
  using Clock = std::chrono::steady_clock;

  explicit DeviceState(const TerminalConfig& config);

  // The DeviceTime the clock shows now: what it was set to, plus the whole seconds since.
  uint32_t ClockNow() const;
  void SetClock(uint32_t deviceTime);

  uint32_t clockSetTo;  // a DeviceTime: seconds since 2000-01-01 00:00:00
  Clock::time_point clockSetAt;
  std::array<int32_t, kDeviceSettingCount + 1> settings{};  // by index; [0] unused
  bool enabled = true;
  uint32_t door = 1;
  std::array<std::vector<uint8_t>, kLongInfoKinds + 1> longInfo;  // blocks by kind; [0] unused
  std::vector<uint8_t> bells;  // the schedule's block, 4 bytes an entry
  int32_t bellValue = 0;
  uint32_t powerOffs = 0;  // how often the host powered the terminal off
};

// 2026-01-05 07:30:00, where the clock of a new terminal starts (and its generated records).
constexpr uint32_t kDeviceClockStart = 820913400;
