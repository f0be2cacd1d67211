#include "library/Application.h"

#include "capture/EventCapture.h"
#include "core/DeviceRegistry.h"

CORVEXDLLApp theApp;
CriticalSection* captureLock = nullptr;
CriticalSection* registryLock = nullptr;
uint32_t captureBusy = 0;
std::atomic<uint32_t> dotNetMode{0};

namespace {
DeviceRegistry* deviceRegistry = nullptr;
void* libraryModule = nullptr;
}  // namespace

bool CORVEXDLLApp::InitInstance() {
  captureLock = new CriticalSection;
  registryLock = new CriticalSection;
  return true;
}

int CORVEXDLLApp::ExitInstance() {
  delete captureLock;
  captureLock = nullptr;
  delete registryLock;
  registryLock = nullptr;
  return 0;
}

DeviceRegistry& Registry() {
  return *deviceRegistry;
}

bool LibraryLoad() {
  try {
    deviceRegistry = new DeviceRegistry;
    if (theApp.InitInstance()) return true;
  } catch (...) {
  }
  theApp.ExitInstance();
  delete deviceRegistry;
  deviceRegistry = nullptr;
  return false;
}

void LibraryUnload() {
  StopEventCaptureAtUnload();
  theApp.ExitInstance();
  if (deviceRegistry != nullptr) {
    deviceRegistry->Clear();
    delete deviceRegistry;
    deviceRegistry = nullptr;
  }
}

void SetLibraryModule(void* module) {
  libraryModule = module;
}

void* LibraryModule() {
  return libraryModule;
}
