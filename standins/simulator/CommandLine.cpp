/*
 * Turns the arguments into a SimulatorCommandLine and prints the matching help. Two sources of
 * rows feed both jobs: the program's own table below, whose functions receive the whole
 * SimulatorCommandLine, and the groups from RegisteredOptions, whose functions receive only its
 * config. ParseCommandLine walks the arguments once, finds the row for each name and lets that
 * row's function check and store the value. HelpText walks the same rows, so an option added to
 * either source is both parsed and listed.
 */
#include "standins/simulator/CommandLine.h"

#include <cstring>
#include <vector>

#include "standins/simulator/OptionTable.h"

namespace {

// The program's own options apply to the whole command line, not only the configuration.
struct ProgramOption {
  const char* name;
  // The placeholder shown in the help. Null marks an option without a value: ParseCommandLine then
  // leaves the next argument alone and passes null to apply.
  const char* value;
  const char* help;
  bool (*apply)(const char* value, SimulatorCommandLine& line);
};

bool ApplyFamily(const char* value, SimulatorCommandLine& line) {
  uint64_t n = 0;
  // The upper limit keeps the 64-bit result small enough for the cast below, and the field is
  // written only once the value was accepted.
  if (!ParseUnsigned(value, 10, 13, &n)) return false;
  line.config.family = static_cast<uint32_t>(n);
  return true;
}

bool ApplyVersion(const char* value, SimulatorCommandLine& line) {
  uint64_t n = 0;
  // A --family may still follow on the command line, so only the 16-bit range can be judged at
  // this point.
  if (!ParseUnsigned(value, 0, 0xFFFF, &n)) return false;
  line.config.version = static_cast<uint32_t>(n);
  return true;
}

bool ApplyDeviceId(const char* value, SimulatorCommandLine& line) {
  return ParseUnsigned(value, 16, UINT64_MAX, &line.config.deviceId);
}

bool ApplyPort(const char* value, SimulatorCommandLine& line) {
  uint64_t n = 0;
  if (!ParseUnsigned(value, 10, 0xFFFF, &n)) return false;
  line.port = static_cast<uint16_t>(n);
  return true;
}

bool ApplyLifetime(const char* value, SimulatorCommandLine& line) {
  uint64_t n = 0;
  if (!ParseUnsigned(value, 10, 86400, &n)) return false;
  line.lifetimeSeconds = static_cast<uint32_t>(n);
  return true;
}

bool ApplyHelp(const char*, SimulatorCommandLine& line) {
  line.help = true;
  return true;
}

const ProgramOption kProgramOptions[] = {
    {"--family", "F", "terminal family, 0 to 13 (default 3)", ApplyFamily},
    {"--version", "V", "firmware version, decimal or 0x hex, that fits the family (default 0)",
     ApplyVersion},
    {"--device-id", "HEX", "the device id a peer-to-peer introduction must name (default: any)",
     ApplyDeviceId},
    {"--port", "P", "loopback port to listen on (default 0: a free one)", ApplyPort},
    {"--lifetime", "S", "stop after S seconds, at most 86400 (default 600)", ApplyLifetime},
    {"--help", nullptr, "print this list and exit", ApplyHelp},
};

void AppendLine(std::string& text, const char* name, const char* value, const char* help) {
  std::string left = std::string("  ") + name;
  if (value != nullptr) left += std::string(" ") + value;
  constexpr size_t kColumn = 24;
  // Pads the left part to the help column: "  --port P" has 10 characters and grows to 24. A left
  // part of 24 or more gets one space instead, so it never runs into the help.
  left.resize(left.size() < kColumn ? kColumn : left.size() + 1, ' ');
  text += left + help + "\n";
}

const ProgramOption* FindProgramOption(const char* name) {
  for (const ProgramOption& option : kProgramOptions) {
    if (std::strcmp(option.name, name) == 0) return &option;
  }
  return nullptr;
}

const OptionRow* FindRegisteredOption(const std::vector<OptionGroup>& groups, const char* name) {
  for (const OptionGroup& group : groups) {
    for (const OptionRow& option : group.rows) {
      if (std::strcmp(option.name, name) == 0) return &option;
    }
  }
  return nullptr;
}

}  // namespace

bool ParseCommandLine(int count, const char* const* args, SimulatorCommandLine* line,
                      std::string* error) {
  // Kept for the whole loop, because row points to an element reached through it.
  const std::vector<OptionGroup> groups = RegisteredOptions();
  for (int i = 0; i < count; ++i) {
    const char* name = args[i];
    const ProgramOption* own = FindProgramOption(name);
    // The program's own options win over a registered one of the same name; from here on at most
    // one of own and row is set.
    const OptionRow* row = own != nullptr ? nullptr : FindRegisteredOption(groups, name);
    if (own == nullptr && row == nullptr) {
      *error = std::string("unknown option ") + name;
      return false;
    }
    const char* takes = own != nullptr ? own->value : row->value;
    const char* value = nullptr;
    if (takes != nullptr) {
      if (i + 1 == count) {
        *error = std::string(name) + " needs a value (" + takes + ")";
        return false;
      }
      // The next argument is the value whatever it looks like: in "--port --help" the text
      // "--help" goes to ApplyPort and is not seen as an option.
      value = args[++i];
    }
    // Options take effect from left to right as they are met. A second --port replaces the first,
    // and after an error the earlier options remain applied in line.
    const bool applied =
        own != nullptr ? own->apply(value, *line) : row->apply(value, line->config);
    if (!applied) {
      *error = std::string(name) + " does not take " + (value != nullptr ? value : "that");
      return false;
    }
  }
  return true;
}

std::string HelpText() {
  std::string text =
      "usage: orvex-simulator [options]\n"
      "A simulated terminal on 127.0.0.1: it prints \"listening on 127.0.0.1:PORT\" once it\n"
      "accepts connections, and runs until it is interrupted or its lifetime is over.\n\n";
  for (const ProgramOption& option : kProgramOptions) {
    AppendLine(text, option.name, option.value, option.help);
  }
  for (const OptionGroup& group : RegisteredOptions()) {
    text += std::string("\n") + group.heading + ":\n";
    for (const OptionRow& option : group.rows) {
      AppendLine(text, option.name, option.value, option.help);
    }
  }
  return text;
}
