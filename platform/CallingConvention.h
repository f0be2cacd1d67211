// Calling convention and visibility of every function that crosses a library boundary.
#pragma once

#if defined(_WIN32)
#define ORVEX_STDCALL __stdcall
#define ORVEX_VISIBLE
#else
#define ORVEX_STDCALL
#define ORVEX_VISIBLE __attribute__((visibility("default")))
#endif
