// orvex-simulator: one simulated terminal on a loopback port, for trying the library (or a
// host's own error handling) without a terminal on the desk. `orvex-simulator --help` lists
// the options; standins/simulator/README.md describes what the terminal answers.
//
// It prints "listening on 127.0.0.1:PORT" once it accepts connections, and runs until it is
// interrupted or its lifetime (default 600 seconds) is over.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "standins/simulator/CommandLine.h"
#include "standins/simulator/TerminalSimulator.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnSignal(int) {
  interrupted.store(true);
}

}  // namespace

int main(int argc, char** argv) {
  SimulatorCommandLine line;
  std::string error;
  if (!ParseCommandLine(argc - 1, argv + 1, &line, &error)) {
    std::fprintf(stderr, "orvex-simulator: %s (--help lists the options)\n", error.c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  const TerminalConfig& config = line.config;
  TerminalSimulator simulator(config);
  if (!simulator.Terminal().Valid()) {
    std::fprintf(stderr, "version %u does not fit family %u\n", config.version, config.family);
    return 2;
  }
  if (!simulator.Start(line.port)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(line.port));
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("listening on 127.0.0.1:%u (family %u, version %u, %u records%s%s)\n",
              static_cast<unsigned>(simulator.Port()), config.family, config.version,
              config.records, config.fault == SimulatorFault::kNone ? "" : ", fault ",
              config.fault == SimulatorFault::kNone ? "" : FaultName(config.fault));
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(line.lifetimeSeconds);
  while (!interrupted.load() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  simulator.Stop();
  return 0;
}
