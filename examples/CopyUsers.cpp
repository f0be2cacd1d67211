// orvex-copy-users: a host program of ORVEXDLL. It connects to two terminals over TCP, lists
// the users of the first, reads every piece of each user's enrolment data from it and writes
// them to the second, with a progress bar, and prints a summary: what administrators do when
// they replace a terminal or add one.
//
//   orvex-copy-users SOURCE_ADDRESS SOURCE_PORT TARGET_ADDRESS TARGET_PORT
//
// Exit status 0 when every user was copied, 1 when some were not (they are listed), 2 for a
// wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostSupport.h"
#include "ORVEXDLL.h"
#include "UserCopy.h"

namespace {

constexpr uint32_t kSourceMachine = 1;
constexpr uint32_t kTargetMachine = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: orvex-copy-users SOURCE_ADDRESS SOURCE_PORT TARGET_ADDRESS TARGET_PORT\n");
  return 2;
}

bool ParsePort(const char* text, uint32_t* port) {
  return ParseUnsigned(text, 0xFFFF, port) && *port != 0;
}

// Connects `machine` and checks that the terminal answered the probe.
bool Connect(uint32_t machine, const char* what, const char* address, uint32_t port) {
  HostText text(address);
  const int32_t connected = _ConnectTcpip(machine, text.Address(), port, 0);
  if (connected == 0) {
    std::fprintf(stderr, "cannot connect to the %s at %s:%u\n", what, address, port);
    return false;
  }
  if (LastError(machine) != 0) {
    std::fprintf(stderr, "the %s at %s:%u did not answer the probe (error %u)\n", what, address,
                 port, LastError(machine));
    return false;
  }
  std::fprintf(stderr, "%s: %s:%u, firmware version 0x%x\n", what, address, port,
               _GetInternalFwVer(machine));
  return true;
}

// The bar on the terminal, redrawn after each user.
void ShowProgress(void*, uint32_t done, uint32_t total) {
  DrawProgress(done, total, "users");
}

void PrintNumbers(const char* heading, const std::vector<uint32_t>& numbers) {
  if (numbers.empty()) return;
  std::printf("%s (%zu):", heading, numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i)
    std::printf("%s%u", i % 16 == 0 ? "\n  " : " ", numbers[i]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t sourcePort = 0;
  uint32_t targetPort = 0;
  if (argc != 5 || !ParsePort(argv[2], &sourcePort) || !ParsePort(argv[4], &targetPort)) {
    return Usage();
  }
  const bool connected = Connect(kSourceMachine, "source", argv[1], sourcePort) &&
                         Connect(kTargetMachine, "target", argv[3], targetPort);
  if (!connected) {
    _DisconnectAll();
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const UserCopyReport report = CopyUsers(kSourceMachine, kTargetMachine, ShowProgress, nullptr);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  _DisconnectAll();
  // A copy that stopped early leaves the progress bar's line open.
  if (!report.failure.empty() && report.usersListed != 0) std::fputc('\n', stderr);
  if (!report.listed) {
    std::fprintf(stderr, "%s\n", report.failure.c_str());
    return 1;
  }
  std::printf("users listed:  %u\n", report.usersListed);
  std::printf("users copied:  %u\n", report.usersCopied);
  std::printf("pieces copied: %u (%llu bytes) in %.2f s\n", report.piecesCopied,
              static_cast<unsigned long long>(report.bytesCopied), seconds);
  if (!report.failure.empty()) std::printf("stopped: %s\n", report.failure.c_str());
  PrintNumbers("not copied", report.notCopied);
  PrintNumbers("partly written to the target", report.partlyWritten);
  return report.notCopied.empty() ? 0 : 1;
}
