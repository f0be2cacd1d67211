// Loading the built library the way a host does.
#pragma once

void* OpenLibrary(const char* file);
// The export of that name; where the platform has ordinals, also checks that the ordinal names
// the same function (null when it does not).
void* FindExport(void* library, const char* name, int ordinal);
void CloseLibrary(void* library);
