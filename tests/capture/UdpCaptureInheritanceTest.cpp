// A host that starts a child process with handle inheritance while capture runs: the child must
// not get the listener's socket, or the port stays bound after the stop until the child ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ORVEXDLL.h"
#include "tests/capture/LoopbackSocket.h"

namespace {

constexpr wchar_t kChildEventVariable[] = L"ORVEX_CAPTURE_CHILD_EVENT";

// In the child: stays alive, holding whatever it inherited, until the parent releases it.
TEST(UdpCaptureChild, WaitsForTheParent) {
  wchar_t name[128];
  if (GetEnvironmentVariableW(kChildEventVariable, name, 128) == 0) GTEST_SKIP();
  HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, name);
  ASSERT_NE(release, nullptr);
  WaitForSingleObject(release, 10000);
  CloseHandle(release);
}

TEST(UdpCaptureInheritance, ChildProcessDoesNotKeepTheListenersPort) {
  const uint16_t port = FreeUdpPort();
  ASSERT_NE(port, 0);
  ASSERT_EQ(_StartEventCapture(0, 0, port, nullptr, 0), 1);

  const std::wstring name = L"orvex-capture-child-" + std::to_wstring(GetCurrentProcessId());
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(release, nullptr);
  wchar_t program[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::wstring command =
      L"\"" + std::wstring(program) + L"\" --gtest_brief=1 --gtest_filter=UdpCaptureChild.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  SetEnvironmentVariableW(kChildEventVariable, name.c_str());
  const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableW(kChildEventVariable, nullptr);

  _StopEventCapture();
  const bool portFree = LoopbackSocket(0, port).ok();
  SetEvent(release);
  if (started) {
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 15000), WAIT_OBJECT_0);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  CloseHandle(release);
  ASSERT_TRUE(started);
  EXPECT_TRUE(portFree) << "the child process holds the stopped listener's socket";
}

}  // namespace
