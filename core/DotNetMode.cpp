/*
 * Starts at 0, so buffer arguments are used as passed until it is set.
 */
#include "core/DotNetMode.h"

std::atomic<uint32_t> dotNetMode{0};
