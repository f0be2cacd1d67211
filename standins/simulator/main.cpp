// orvex-simulator: one simulated terminal on a loopback port, for trying the library without a
// terminal on the desk.
//
//   orvex-simulator [--family F] [--version V] [--records N] [--port P] [--extended-modes]
//                   [--device-id HEX] [--lifetime SECONDS]
//
// It prints "listening on 127.0.0.1:PORT" once it accepts connections, and runs until it is
// interrupted or its lifetime (default 600 seconds) is over.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "standins/simulator/TerminalSimulator.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnSignal(int) {
  interrupted.store(true);
}

bool ParseNumber(const char* text, int base, uint64_t limit, uint64_t* value) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, base);
  if (*end != 0 || v > limit) return false;
  *value = v;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: orvex-simulator [--family 0-13] [--version V] [--records N] [--port P]\n"
               "                       [--extended-modes] [--device-id HEX] [--lifetime S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TerminalConfig config;
  uint64_t port = 0;
  uint64_t lifetime = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    uint64_t number = 0;
    if (option == "--extended-modes") {
      config.extendedModes = true;
      continue;
    }
    if (option == "--family" && ParseNumber(value, 10, 13, &number)) {
      config.family = static_cast<uint32_t>(number);
    } else if (option == "--version" && ParseNumber(value, 0, 0xFFFF, &number)) {
      config.version = static_cast<uint32_t>(number);
    } else if (option == "--records" && ParseNumber(value, 10, 4000000, &number)) {
      config.records = static_cast<uint32_t>(number);
    } else if (option == "--port" && ParseNumber(value, 10, 0xFFFF, &number)) {
      port = number;
    } else if (option == "--device-id" && ParseNumber(value, 16, UINT64_MAX, &number)) {
      config.deviceId = number;
    } else if (option == "--lifetime" && ParseNumber(value, 10, 86400, &number)) {
      lifetime = number;
    } else {
      return Usage();
    }
    ++i;
  }
  TerminalSimulator simulator(config);
  if (!simulator.Terminal().Valid()) {
    std::fprintf(stderr, "version %u does not fit family %u\n", config.version, config.family);
    return 2;
  }
  if (!simulator.Start(static_cast<uint16_t>(port))) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(port));
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("listening on 127.0.0.1:%u (family %u, version %u, %u records)\n",
              static_cast<unsigned>(simulator.Port()), config.family, config.version,
              config.records);
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime);
  while (!interrupted.load() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  simulator.Stop();
  return 0;
}
