// Load and unload of the shared library: the loader runs these around the host's use of it.
#include "library/Application.h"

__attribute__((constructor)) static void OnLibraryLoad() {
  LibraryLoad();
}

__attribute__((destructor)) static void OnLibraryUnload() {
  LibraryUnload();
}
