/*
 * Ties the registry's lifetime to the serial port query that event capture answers. Unload mirrors
 * load in reverse, after first stopping capture, so the registry is destroyed last.
 */
#include "library/Application.h"

#include "capture/EventCapture.h"
#include "core/CapturedSerialPort.h"
#include "core/DeviceRegistry.h"

CORVEXDLLApp theApp;

bool CORVEXDLLApp::InitInstance() {
  SetCapturedSerialPortQuery(&CaptureHoldsSerialPort);
  return true;
}

int CORVEXDLLApp::ExitInstance() {
  SetCapturedSerialPortQuery(nullptr);
  return 0;
}

bool LibraryLoad() {
  if (!CreateRegistry()) return false;
  if (theApp.InitInstance()) return true;
  theApp.ExitInstance();
  DestroyRegistry();
  return false;
}

void LibraryUnload() {
  StopEventCaptureAtUnload();
  theApp.ExitInstance();
  DestroyRegistry();
}
