// Blocks of whole pages taken straight from the system, for storage about to be written: a
// record list's storage, taken when its records are about to arrive.
#pragma once

#include <cstddef>

// Null when the system cannot give the block.
void* AllocatePages(size_t bytes);
void FreePages(void* block, size_t bytes);
