// The probe, command 82: the terminal's identification word, from which the host learns its
// family and version.
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/TerminalProfile.h"

namespace {

constexpr uint32_t kProbeCommand = 82;

bool Probe(Session& session, const TerminalCommand&) {
  const TerminalConfig& config = session.Config();
  return session.Reply(1, IdentificationWord(config.family, config.version).value_or(0));
}

const CommandRow kRows[] = {{kProbeCommand, Probe}};

const CommandRows kProbeCommands(kRows);

}  // namespace
