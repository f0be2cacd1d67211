/*
 * Registers the super log as a part of the terminal's state and generates its records from the
 * configuration.
 */
#include "standins/simulator/SuperLogState.h"

#include "standins/simulator/TerminalState.h"

namespace {

const RegisteredState<SuperLogState> kSuperLogState;

}  // namespace

// The profile must stay declared before `bytes`, whose initializer reads its layout.
SuperLogState::SuperLogState(const TerminalConfig& config)
    : profile(SuperLogProfileOf(config.family, config.version)),
      bytes(std::make_shared<const std::vector<uint8_t>>(
          GenerateSuperLog(profile.layout, config.superLog.records))),
      count(config.superLog.records) {}
