// The application object and the process-wide state that lives from load to unload.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/CriticalSection.h"

class DeviceRegistry;

class CORVEXDLLApp {
 public:
  // Creates captureLock, then registryLock.
  bool InitInstance();
  // Deletes captureLock, then registryLock, each only if InitInstance created it.
  int ExitInstance();
};

extern CORVEXDLLApp theApp;

// The two process-wide locks; null outside load and unload.
extern CriticalSection* captureLock;
extern CriticalSection* registryLock;

// Non-zero while a capture start, a capture stop or a peer-to-peer preparation runs; guarded by
// captureLock.
extern uint32_t captureBusy;

// Set once by _DotNET and never cleared: buffer parameters then arrive as a pointer to the
// buffer pointer.
extern std::atomic<uint32_t> dotNetMode;

// Load: the registry is constructed, then CORVEXDLLApp::InitInstance runs. False fails the load.
bool LibraryLoad();

// Unload: a capture that still runs is stopped, CORVEXDLLApp::ExitInstance runs, and the
// contexts still registered are deleted without a link call.
void LibraryUnload();

// The module handle of the loaded library (Windows); null elsewhere.
void SetLibraryModule(void* module);
void* LibraryModule();

// Reads a buffer parameter: under dotNetMode the argument points at the buffer pointer.
template <typename T>
T* BufferParameter(T* argument) {
  if (dotNetMode.load(std::memory_order_relaxed) == 0 || argument == nullptr) return argument;
  return *reinterpret_cast<T**>(argument);
}
