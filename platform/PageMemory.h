// Large blocks taken straight from the system: reserved, not touched until used.
#pragma once

#include <cstddef>

// Null when the system cannot give the block.
void* AllocatePages(size_t bytes);
void FreePages(void* block, size_t bytes);
