// Calling convention and visibility of every function that crosses a library boundary: those of
// the public header, which the stand-ins of the outside libraries follow too.
#pragma once

#include "ORVEXDLL.h"
