#include "core/RecordStorage.h"

#include <cstring>

#include "platform/PageMemory.h"

namespace {

constexpr size_t kPage = 4096;
// A block is replaced by a smaller one when this much of it would lie unused: a context that
// once read a long log does not keep its storage after reading a short one.
constexpr size_t kSlack = 16384;

size_t WholePages(size_t bytes) {
  return (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

RecordStorage::~RecordStorage() {
  Release();
}

bool RecordStorage::Prepare(size_t bytes, size_t keep) {
  if (bytes > kDataBufferSize) return false;
  if (keep > size_) keep = size_;
  if (keep > bytes) keep = bytes;
  const size_t wanted = WholePages(bytes);
  if (bytes == 0 && keep == 0) {
    Release();
    return true;
  }
  if (wanted <= capacity_ && capacity_ - wanted < kSlack) {
    size_ = bytes;
    return true;
  }
  auto* block = static_cast<uint8_t*>(AllocatePages(wanted));
  if (block == nullptr) return false;
  if (keep != 0) std::memcpy(block, block_, keep);
  Release();
  block_ = block;
  capacity_ = wanted;
  size_ = bytes;
  return true;
}

void RecordStorage::Release() {
  FreePages(block_, capacity_);
  block_ = nullptr;
  capacity_ = 0;
  size_ = 0;
}
