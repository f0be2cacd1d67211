/*
 * Loads through the Win32 loader and finds an export only when its name and ordinal agree.
 */
#include <windows.h>

#include "tests/library/DynamicLibrary.h"

void* OpenLibrary(const char* file) {
  return reinterpret_cast<void*>(LoadLibraryA(file));
}

void* FindExport(void* library, const char* name, int ordinal) {
  HMODULE module = static_cast<HMODULE>(library);
  FARPROC byName = GetProcAddress(module, name);
  // MAKEINTRESOURCEA puts the ordinal where the name pointer goes, which GetProcAddress reads as
  // an ordinal.
  FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
  if (byName == nullptr || byName != byOrdinal) return nullptr;
  return reinterpret_cast<void*>(byName);
}

void CloseLibrary(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}
