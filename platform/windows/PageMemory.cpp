/*
 * Takes zeroed read-write pages from the system and gives them back.
 */
#include "platform/PageMemory.h"

#include <windows.h>

#include "platform/FaultInjection.h"

void* AllocatePages(size_t bytes) {
  if (FaultInjected(FaultSite::PageAllocation)) return nullptr;
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* block, size_t) {
  // MEM_RELEASE demands a size of 0 and frees the whole reservation.
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}
