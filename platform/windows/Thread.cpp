#include "platform/Thread.h"

#include <windows.h>

#include <new>

#include "platform/FaultInjection.h"

struct ThreadHandle {
  HANDLE handle = nullptr;
  DWORD id = 0;
};

namespace {

// Handed to the new thread, which owns it from its first instruction.
struct Launch {
  ThreadEntry entry;
  void* parameter;
  HMODULE library;  // the thread's own reference to the library, or null
};

DWORD WINAPI Run(LPVOID argument) {
  const Launch launch = *static_cast<Launch*>(argument);
  delete static_cast<Launch*>(argument);
  const DWORD result = launch.entry(launch.parameter);
  // Releasing the last reference unloads the library: the thread must not return into it.
  if (launch.library != nullptr) FreeLibraryAndExitThread(launch.library, result);
  return result;
}

}  // namespace

ThreadHandle* CreateSuspendedThread(ThreadEntry entry, void* parameter, bool holdLibrary) {
  if (entry == nullptr) return nullptr;
  auto* thread = new (std::nothrow) ThreadHandle;
  auto* launch = new (std::nothrow) Launch{entry, parameter, nullptr};
  if (thread == nullptr || launch == nullptr) {
    delete thread;
    delete launch;
    return nullptr;
  }
  // A program that links the code statically has no library to hold.
  HMODULE self = nullptr;
  if (holdLibrary &&
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                         reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&Run)), &self) &&
      self != GetModuleHandleW(nullptr)) {
    launch->library = self;
  } else if (self != nullptr) {
    FreeLibrary(self);
  }
  if (!FaultInjected(FaultSite::ThreadCreation))
    thread->handle = CreateThread(nullptr, 0, &Run, launch, CREATE_SUSPENDED, &thread->id);
  if (thread->handle == nullptr) {
    if (launch->library != nullptr) FreeLibrary(launch->library);
    delete launch;
    delete thread;
    return nullptr;
  }
  return thread;
}

bool ResumeSuspendedThread(ThreadHandle* thread) {
  if (thread == nullptr) return false;
  if (ResumeThread(thread->handle) != static_cast<DWORD>(-1)) return true;
  // A thread that cannot run is not left suspended forever holding its launch data and the
  // library: it is stopped before it ran a single instruction of ours.
  TerminateThread(thread->handle, static_cast<DWORD>(-1));
  return false;
}

bool WaitForThreadEnd(ThreadHandle* thread, uint32_t timeoutMs) {
  if (thread == nullptr) return true;
  return WaitForSingleObject(thread->handle, timeoutMs) == WAIT_OBJECT_0;
}

bool IsCurrentThread(const ThreadHandle* thread) {
  return thread != nullptr && thread->id == GetCurrentThreadId();
}

void ReleaseThread(ThreadHandle* thread) {
  if (thread == nullptr) return;
  CloseHandle(thread->handle);
  delete thread;
}
