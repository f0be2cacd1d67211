// The field error of the tagged-text field exports: the one error that the library raises on
// purpose, with the status code 0x84440001, when a field that a host reads is missing or
// malformed. The status code and the class that the Linux build throws belong to the public
// header, which also says how a host catches it.
#pragma once

#include "ORVEXDLL.h"

#if defined(ORVEX_BUILDING_LIBRARY)
// Raises the field error. On Windows a host's handler may continue execution, and then this
// returns: the caller must return its failure value. Raise it where no object that owns memory
// is alive in the library's frames, since a structured unwind runs no destructor there.
void RaiseFieldError();
#endif
