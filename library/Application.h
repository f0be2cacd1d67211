// The library as a whole: the application object and what load and unload do, in order. This is
// the one unit above the subsystems: it wires them together and runs their start and end.
#pragma once

class CORVEXDLLApp {
 public:
  // Connects the subsystems: the serial connect learns which port event capture holds.
  bool InitInstance();
  // Undoes InitInstance.
  int ExitInstance();
};

extern CORVEXDLLApp theApp;

// Load: the registry is made, then CORVEXDLLApp::InitInstance runs. False fails the load; every
// export that needs the registry then fails cleanly.
bool LibraryLoad();

// Unload: a capture that still runs is stopped, CORVEXDLLApp::ExitInstance runs, and the
// contexts still registered are deleted without a link call.
void LibraryUnload();
