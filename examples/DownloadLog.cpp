// orvex-download-log: a host program of ORVEXDLL. It connects to a terminal over TCP, learns
// its family and version from the connect's probe, downloads its general log with a progress
// bar, and prints the decoded records as a table, or as CSV with --csv.
//
//   orvex-download-log [--csv] [--new-only] [--machine N] ADDRESS PORT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ORVEXDLL.h"

namespace {

struct Options {
  bool csv = false;
  bool newOnly = false;
  uint32_t machine = 1;
  const char* address = nullptr;
  uint32_t port = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: orvex-download-log [--csv] [--new-only] [--machine N] ADDRESS PORT\n");
  return 2;
}

bool ParseUnsigned(const char* text, uint32_t limit, uint32_t* value) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (*text == 0 || *end != 0 || v > limit) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// A BSTR of an ASCII text, owned here.
class HostText {
 public:
  explicit HostText(const char* ascii) {
    std::basic_string<WCHAR> wide;
    for (const char* p = ascii; *p != 0; ++p)
      wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*p)));
    text_ = SysAllocString(wide.c_str());
  }
  ~HostText() { SysFreeString(text_); }
  HostText(const HostText&) = delete;
  HostText& operator=(const HostText&) = delete;
  BSTR* Address() { return &text_; }

 private:
  BSTR text_;
};

// Draws "[#####.....]  50%  8000/16000 bytes" on the terminal while a block moves.
void ORVEX_STDCALL ShowProgress(uint32_t, uint32_t done, uint32_t total) {
  constexpr int kWidth = 40;
  if (total == 0) return;
  const int filled = static_cast<int>(static_cast<uint64_t>(done) * kWidth / total);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i)
    bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  std::fprintf(stderr, "\r[%s] %3u%%  %u/%u bytes", bar,
               static_cast<unsigned>(static_cast<uint64_t>(done) * 100 / total), done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

uint32_t LastError(uint32_t machine) {
  uint32_t code = 0;
  _GetLastError(machine, &code);
  return code;
}

// Hands out every downloaded record, decoded, as a table or as CSV; returns how many.
int PrintRecords(const Options& options) {
  if (options.csv) {
    std::printf("machine,enroll_number,enroll_machine,mode,date_time,extra\n");
  } else {
    std::printf("%-8s %13s %14s %10s  %-19s %12s\n", "machine", "enroll number", "enroll machine",
                "mode", "date and time", "extra");
  }
  int count = 0;
  int32_t extra, enroll, enrollMachine, mode, year, month, day, hour, minute, second;
  while (_GetGeneralLogData(options.machine, &extra, &enroll, &enrollMachine, &mode, &year, &month,
                            &day, &hour, &minute, &second) != 0) {
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    if (options.csv) {
      std::printf("%u,%d,%d,%d,%s,%d\n", options.machine, enroll, enrollMachine, mode, when, extra);
    } else {
      std::printf("%-8u %13d %14d %10d  %-19s %12d\n", options.machine, enroll, enrollMachine, mode,
                  when, extra);
    }
    ++count;
  }
  std::fflush(stdout);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0) {
      options.csv = true;
    } else if (std::strcmp(argv[i], "--new-only") == 0) {
      options.newOnly = true;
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

  HostText address(options.address);
  if (_ConnectTcpip(options.machine, address.Address(), options.port, 0) == 0) {
    std::fprintf(stderr, "cannot connect to %s:%u\n", options.address, options.port);
    return 1;
  }
  const uint32_t probe = LastError(options.machine);
  if (probe != 0) {
    std::fprintf(stderr,
                 "connected to %s:%u, but the terminal did not answer the probe (error %u)\n",
                 options.address, options.port, probe);
    _Disconnect(options.machine);
    return 1;
  }
  std::fprintf(stderr, "connected to %s:%u as machine %u; firmware version 0x%x\n", options.address,
               options.port, options.machine, _GetInternalFwVer(options.machine));
  _SetTranseiveCallback(ShowProgress, 0);
  const int32_t read =
      options.newOnly ? _ReadGeneralLogData(options.machine, 1) : _ReadAllGLogData(options.machine);
  _SetTranseiveCallback(nullptr, 0);
  const uint32_t readError = LastError(options.machine);
  if (read == 0) {
    std::fprintf(stderr, "the general log was not read (error %u)\n", readError);
    _Disconnect(options.machine);
    return 1;
  }
  if (readError == 6) {
    std::fprintf(stderr, "no %srecords to read\n", options.newOnly ? "new " : "");
    _Disconnect(options.machine);
    return 0;
  }
  const int printed = PrintRecords(options);
  const uint32_t fetchError = LastError(options.machine);
  std::fprintf(stderr, "%d records\n", printed);
  if (fetchError != 6) {
    std::fprintf(stderr, "the records after these were not handed out (error %u)\n", fetchError);
    _Disconnect(options.machine);
    return 1;
  }
  _Disconnect(options.machine);
  return 0;
}
