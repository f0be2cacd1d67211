// orvex-terminal-info: a host program of ORVEXDLL. It connects to a terminal over TCP and prints
// what names it (serial number, product code, model, firmware version), its clock and the counts
// of what it stores. With --set-time it first sets the terminal's clock to this computer's local
// time, the administrator's everyday task.
//
//   orvex-terminal-info [--set-time] [--machine N] ADDRESS PORT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostSupport.h"
#include "ORVEXDLL.h"

namespace {

struct Options {
  bool setTime = false;
  uint32_t machine = 1;
  const char* address = nullptr;
  uint32_t port = 0;
};

int Usage() {
  std::fprintf(stderr, "usage: orvex-terminal-info [--set-time] [--machine N] ADDRESS PORT\n");
  return 2;
}

// What could not be read: its line says so, and the program ends with 1.
int failures = 0;
void NotRead(const char* what, uint32_t machine) {
  std::printf("%-20s (not read: error %u)\n", what, LastError(machine));
  ++failures;
}

void PrintText(const char* what, uint32_t machine, int32_t(ORVEX_STDCALL* read)(uint32_t, BSTR*)) {
  HostText text;
  if (read(machine, text.Address()) == 0) return NotRead(what, machine);
  std::printf("%-20s %s\n", what, text.Printable().c_str());
}

void PrintClock(uint32_t machine) {
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  int32_t year, month, day, hour, minute, second, dayOfWeek;
  if (_GetDeviceTime(machine, &year, &month, &day, &hour, &minute, &second, &dayOfWeek) == 0) {
    return NotRead("clock", machine);
  }
  const char* weekday = dayOfWeek >= 1 && dayOfWeek <= 7 ? kDays[dayOfWeek - 1] : "?";
  std::printf("%-20s %04d-%02d-%02d %02d:%02d:%02d (%s)\n", "clock", year, month, day, hour, minute,
              second, weekday);
}

// The counts of status indices 1 to 7, in the terminals' numbering.
void PrintStatus(uint32_t machine) {
  static const char* const kCounts[] = {
      "managers", "users", "fingerprints", "passwords", "super-log records", "general-log records",
      "cards"};
  for (int32_t index = 1; index <= 7; ++index) {
    int32_t value = 0;
    if (_GetDeviceStatus(machine, index, &value) == 0) {
      NotRead(kCounts[index - 1], machine);
    } else {
      std::printf("%-20s %d\n", kCounts[index - 1], value);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--set-time") == 0) {
      options.setTime = true;
    } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      if (!ParseUnsigned(argv[++i], 0xFFFFFFFFu, &options.machine)) return Usage();
    } else if (positional == 0) {
      options.address = argv[i];
      ++positional;
    } else if (positional == 1) {
      if (!ParseUnsigned(argv[i], 0xFFFF, &options.port)) return Usage();
      ++positional;
    } else {
      return Usage();
    }
  }
  if (positional != 2) return Usage();

  const uint32_t machine = options.machine;
  HostText address(options.address);
  if (_ConnectTcpip(machine, address.Address(), options.port, 0) == 0) {
    std::fprintf(stderr, "cannot connect to %s:%u\n", options.address, options.port);
    return 1;
  }
  if (LastError(machine) != 0) {
    std::fprintf(stderr,
                 "connected to %s:%u, but the terminal did not answer the probe (error %u)\n",
                 options.address, options.port, LastError(machine));
    _Disconnect(machine);
    return 1;
  }
  if (options.setTime) {
    if (_SetDeviceTime(machine) == 0) {
      std::fprintf(stderr, "the clock was not set (error %u)\n", LastError(machine));
      _Disconnect(machine);
      return 1;
    }
    std::fprintf(stderr, "clock set to this computer's local time\n");
  }

  std::printf("%-20s %s:%u (machine %u)\n", "terminal", options.address, options.port, machine);
  PrintText("serial number", machine, _GetSerialNumber);
  PrintText("product code", machine, _GetProductCode);
  uint32_t bigIdModel = 0, brand = 0, family = 0, version = 0;
  _GetDeviceModel(machine, &bigIdModel, &brand, &family, &version);
  std::printf("%-20s family %u, brand %u, %s user ids\n", "model", family, brand,
              bigIdModel != 0 ? "128-bit" : "numeric");
  std::printf("%-20s 0x%x\n", "firmware version", _GetInternalFwVer(machine));
  PrintText("unique id", machine, _GetDeviceUniqueID1);
  PrintClock(machine);
  PrintStatus(machine);
  std::fflush(stdout);
  _Disconnect(machine);
  return failures == 0 ? 0 : 1;
}
