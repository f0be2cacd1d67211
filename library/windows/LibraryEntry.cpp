// Load and unload of the DLL. The C runtime has constructed the static objects before the
// attach and destroys them after the detach.
#include <windows.h>

#include "library/Application.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(module);
      return LibraryLoad() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      LibraryUnload();
      return TRUE;
    default:
      return TRUE;
  }
}
