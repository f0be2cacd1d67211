// orvex-download-log: a host program of ORVEXDLL. It connects to a terminal over TCP, learns
// its family and version from the connect's probe, downloads its general log (or with --super
// its super log) with a progress bar, and prints the decoded records as a table, or as CSV with
// --csv.
//
//   orvex-download-log [--csv] [--new-only] [--super] [--machine N] ADDRESS PORT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostSupport.h"
#include "ORVEXDLL.h"

namespace {

// What the command line selects. The defaults ask for the whole general log of machine 1 as a
// table; `address` points into argv and is not owned.
struct Options {
  bool csv = false;
  bool newOnly = false;
  bool super = false;
  uint32_t machine = 1;
  const char* address = nullptr;
  uint32_t port = 0;
};

// Returns the exit status, so that main can end with this call; 2 keeps a wrong command line apart
// from the 1 of a failed download.
int Usage() {
  std::fprintf(stderr,
               "usage: orvex-download-log [--csv] [--new-only] [--super] [--machine N] ADDRESS "
               "PORT\n");
  return 2;
}

// The bar on the terminal while a block moves.
void ORVEX_STDCALL ShowProgress(uint32_t, uint32_t done, uint32_t total) {
  DrawProgress(done, total, "bytes");
}

// Taking the array by reference keeps its size in the type, so `sizeof text` is 32 and bounds the
// write; with a plain pointer it would be the pointer's size. An ordinary date and time needs 19
// characters and the NUL.
void When(char (&text)[32], int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
          int32_t second) {
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
}

// Hands out every downloaded general-log record, decoded, as a table or as CSV; returns how many.
int PrintRecords(const Options& options) {
  if (options.csv) {
    std::printf("machine,enroll_number,enroll_machine,mode,date_time,extra\n");
  } else {
    // The widths here must match those of the row format below, or the columns drift apart; 19 is
    // the length of the text that When makes.
    std::printf("%-8s %13s %14s %10s  %-19s %12s\n", "machine", "enroll number", "enroll machine",
                "mode", "date and time", "extra");
  }
  int count = 0;
  int32_t extra, enroll, enrollMachine, mode, year, month, day, hour, minute, second;
  // Each successful call fills the variables with one record. Zero ends the loop at the end of the
  // log and on an error alike, so main looks at LastError afterwards to tell the two apart.
  while (_GetGeneralLogData(options.machine, &extra, &enroll, &enrollMachine, &mode, &year, &month,
                            &day, &hour, &minute, &second) != 0) {
    char when[32];
    When(when, year, month, day, hour, minute, second);
    if (options.csv) {
      std::printf("%u,%d,%d,%d,%s,%d\n", options.machine, enroll, enrollMachine, mode, when, extra);
    } else {
      std::printf("%-8u %13d %14d %10d  %-19s %12d\n", options.machine, enroll, enrollMachine, mode,
                  when, extra);
    }
    ++count;
  }
  // Pushes the records out before main writes their count to stderr, which keeps the order right
  // when both streams go to one place.
  std::fflush(stdout);
  return count;
}

// The same for the super log: two users with their machines, the code and the backup number.
int PrintSuperRecords(const Options& options) {
  if (options.csv) {
    std::printf(
        "machine,enroll_number_1,enroll_machine_1,enroll_number_2,enroll_machine_2,code,"
        "backup_number,date_time\n");
  } else {
    std::printf("%-8s %13s %10s %13s %10s %6s %6s  %-19s\n", "machine", "enroll number", "machine",
                "enroll number", "machine", "code", "backup", "date and time");
  }
  int count = 0;
  int32_t machine, enroll1, machine1, enroll2, machine2, code, backup, year, month, day, hour,
      minute, second;
  // `options.machine` picks the connection, while the machine printed in each row comes from the
  // record itself, unlike in PrintRecords.
  while (_GetSuperLogData(options.machine, &machine, &enroll1, &machine1, &enroll2, &machine2,
                          &code, &backup, &year, &month, &day, &hour, &minute, &second) != 0) {
    char when[32];
    When(when, year, month, day, hour, minute, second);
    if (options.csv) {
      std::printf("%d,%d,%d,%d,%d,%d,%d,%s\n", machine, enroll1, machine1, enroll2, machine2, code,
                  backup, when);
    } else {
      std::printf("%-8d %13d %10d %13d %10d %6d %6d  %-19s\n", machine, enroll1, machine1, enroll2,
                  machine2, code, backup, when);
    }
    ++count;
  }
  std::fflush(stdout);
  return count;
}

}  // namespace

// Parses the command line, connects, reads the log and then prints it record by record. Once the
// connection is made, each way out disconnects first.
int main(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0) {
      options.csv = true;
    } else if (std::strcmp(argv[i], "--new-only") == 0) {
      options.newOnly = true;
    } else if (std::strcmp(argv[i], "--super") == 0) {
      options.super = true;
    } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      // Steps over the option's value, so that the next pass does not take it for the address or
      // the port.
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
  // Past this point both the address and the port have been given, so `address` is no longer null.
  if (positional != 2) return Usage();

  HostText address(options.address);
  if (_ConnectTcpip(options.machine, address.Address(), options.port, 0) == 0) {
    std::fprintf(stderr, "cannot connect to %s:%u\n", options.address, options.port);
    return 1;
  }
  // A nonzero connect result does not say that the terminal answered; the last error does. The
  // connection exists by now, so this failure has to disconnect, unlike the one above.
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
  // Set for the log's read alone and cleared right after it, so the other calls draw no bar.
  _SetTranseiveCallback(ShowProgress, 0);
  const char* log = options.super ? "super log" : "general log";
  int32_t read = 0;
  // The two flags are independent and give four reads; the result and last error of each are
  // judged by the same code below.
  if (options.super) {
    read =
        options.newOnly ? _ReadSuperLogData(options.machine, 1) : _ReadAllSLogData(options.machine);
  } else {
    read = options.newOnly ? _ReadGeneralLogData(options.machine, 1)
                           : _ReadAllGLogData(options.machine);
  }
  _SetTranseiveCallback(nullptr, 0);
  // Kept before any record is fetched, because the last error is read again after the fetch loop
  // and then tells how that loop ended.
  const uint32_t readError = LastError(options.machine);
  if (read == 0) {
    std::fprintf(stderr, "the %s was not read (error %u)\n", log, readError);
    _Disconnect(options.machine);
    return 1;
  }
  // A read can succeed and still report 6, which means that there are no records; this is a normal
  // outcome with status 0, not a failure.
  if (readError == 6) {
    std::fprintf(stderr, "no %s%s records to read\n", options.newOnly ? "new " : "", log);
    _Disconnect(options.machine);
    return 0;
  }
  const int printed = options.super ? PrintSuperRecords(options) : PrintRecords(options);
  const uint32_t fetchError = LastError(options.machine);
  std::fprintf(stderr, "%d %s records\n", printed, log);
  // Running out of records ends the fetch loop with error 6, the expected end. Any other value
  // means that the loop stopped early, so the status is 1 even though the records before it were
  // printed.
  if (fetchError != 6) {
    std::fprintf(stderr, "the records after these were not handed out (error %u)\n", fetchError);
    _Disconnect(options.machine);
    return 1;
  }
  _Disconnect(options.machine);
  return 0;
}
