#include "platform/PageMemory.h"

#include <sys/mman.h>

#include "platform/FaultInjection.h"

void* AllocatePages(size_t bytes) {
  if (FaultInjected(FaultSite::PageAllocation)) return nullptr;
  // Populated at once: the record storage is taken when a read's records are about to arrive,
  // and the kernel fills the pages in one go faster than it takes their faults one by one.
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void FreePages(void* block, size_t bytes) {
  if (block != nullptr) munmap(block, bytes);
}
