#include <windows.h>

#include <cstddef>
#include <vector>

#include "tests/support/OpenHandles.h"

namespace {

// The system's list of open handles (NtQuerySystemInformation, class 16). GetProcessHandleCount
// would be the plain way, but Wine answers it with 0.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct HandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};

struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

}  // namespace

uint32_t OpenHandleCount() {
  const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return 0;
  std::vector<HandleEntry> buffer(4096);
  for (;;) {
    ULONG needed = 0;
    const ULONG bytes = static_cast<ULONG>(buffer.size() * sizeof(HandleEntry));
    const LONG status = query(kSystemHandleInformation, buffer.data(), bytes, &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) return 0;
    break;
  }
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  const size_t room =
      (buffer.size() * sizeof(HandleEntry) - offsetof(HandleList, entries)) / sizeof(HandleEntry);
  const size_t listed = list->count < room ? list->count : room;
  const DWORD self = GetCurrentProcessId();
  uint32_t count = 0;
  for (size_t i = 0; i < listed; ++i) {
    if (list->entries[i].ownerProcessId == self) ++count;
  }
  return count;
}
