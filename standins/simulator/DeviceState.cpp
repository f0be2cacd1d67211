/*
 * Sets up a terminal's device state and runs its clock. The constructor gives the long-info tables
 * and the bell schedule their sizes, which the command handlers read back and keep. No thread
 * advances the clock: SetClock stores a time with the moment it was set, and ClockNow adds what
 * has passed since.
 */
#include "standins/simulator/DeviceState.h"

#include "standins/simulator/TerminalState.h"

namespace {

constexpr uint32_t kLongInfoBlockBytes[kLongInfoKinds + 1] = {0, 4, 4, 1600, 40, 40, 512, 10};
constexpr uint32_t kBellEntryBytes = 4;

// The settings of a new terminal: the least value each may take.
constexpr int32_t kDefaultSettings[kDeviceSettingCount + 1] = {
    0, 1, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

const RegisteredState<DeviceState> kDeviceState;

}  // namespace

uint32_t LongInfoBlockBytes(uint32_t kind) {
  // The bound keeps a kind sent by the host inside the table; entry 0 is 0, so kind 0 counts as
  // unknown too.
  return kind <= kLongInfoKinds ? kLongInfoBlockBytes[kind] : 0;
}

uint32_t BellEntries(uint32_t family, uint32_t version) {
  switch (family) {
    case 1:
      return 8;
    case 4:
    case 5:
    case 6:
      return 10;
    case 8:
    case 10:
    case 11:
    case 12:
      return 24;
    case 3:
    case 13:
      // Version 261 itself still has 12 entries; 262 is the first with 24.
      return version > 261 ? 24 : 12;
    default:
      return 12;
  }
}

DeviceState::DeviceState(const TerminalConfig& config)
    : clockSetTo(kDeviceClockStart), clockSetAt(Clock::now()) {
  for (uint32_t i = 0; i <= kDeviceSettingCount; ++i)
    settings[i] = kDefaultSettings[i];
  for (uint32_t kind = 1; kind <= kLongInfoKinds; ++kind)
    longInfo[kind].assign(LongInfoBlockBytes(kind), 0);
  // For family 3 at version 0 this is 12 entries of 4 bytes, a block of 48.
  bells.assign(BellEntries(config.family, config.version) * kBellEntryBytes, 0);
}

uint32_t DeviceState::ClockNow() const {
  // Whole seconds only: 2.9 seconds after SetClock the clock shows 2 more. A steady clock also
  // ignores changes to the computer's own time.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - clockSetAt);
  return clockSetTo + static_cast<uint32_t>(elapsed.count());
}

void DeviceState::SetClock(uint32_t deviceTime) {
  clockSetTo = deviceTime;
  clockSetAt = Clock::now();
}
