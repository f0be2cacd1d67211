/* A host as the MSVC tools build one, to show that the kit's ORVEXDLL.lib serves them: compiled
   for i686-pc-windows-msvc and linked by an MSVC-compatible linker with that import library
   alone. It has no C runtime, so it declares the two exports it calls as an MSVC host sees them
   (the public header needs the Windows SDK) and returns its result as the process's exit code:
   0 when both calls answer as the library does for a number never connected. */
__declspec(dllimport) int __stdcall _GetLastError(unsigned int machine, unsigned int* code);
__declspec(dllimport) unsigned int __stdcall _GetInternalFwVer(unsigned int machine);

/* The entry point, called as a thread's start routine. */
unsigned long __stdcall HostEntry(void* unused) {
  unsigned int code = 0;
  (void)unused;
  if (_GetLastError(77, &code) != 0 || code != 5) return 1;
  if (_GetInternalFwVer(77) != 0) return 2;
  return 0;
}
