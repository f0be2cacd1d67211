/*
 * Builds a terminal's logs when its state is constructed, from the family, version and record
 * count in its configuration.
 */
#include "standins/simulator/LogState.h"

#include "standins/simulator/GeneratedLog.h"
#include "standins/simulator/TerminalState.h"

namespace {

LogRecords Generated(const LogProfile& profile, uint32_t count) {
  return LogRecords{
      profile, std::make_shared<const std::vector<uint8_t>>(GenerateLog(profile.layout, count)),
      count};
}

const RegisteredState<LogState> kLogState;

}  // namespace

LogState::LogState(const TerminalConfig& config) {
  const LogProfile profile = GeneralLogProfile(config.family, config.version);
  general = Generated(profile, config.records);
  // Other families still get an empty byte vector, not a null pointer, so code that reads through
  // `bytes` works.
  extended =
      config.family == 8 ? Generated(ExtendedLogProfile(), config.records) : Generated(profile, 0);
}
