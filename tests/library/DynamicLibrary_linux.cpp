/*
 * Opens the file with dlopen; the ./ prefix makes it a path, which skips the library search.
 */
#include <dlfcn.h>

#include <string>

#include "tests/library/DynamicLibrary.h"

void* OpenLibrary(const char* file) {
  return dlopen((std::string("./") + file).c_str(), RTLD_NOW);
}

void* FindExport(void* library, const char* name, int) {
  return dlsym(library, name);
}

void CloseLibrary(void* library) {
  dlclose(library);
}
