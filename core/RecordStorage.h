// The storage behind a context's three record lists (dataBuffer): taken from the system when a
// read needs it, sized to the records that came (up to 16,000,000 bytes), and given back with
// the context. An idle context holds none, so a host may hold many connected terminals.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kDataBufferSize = 16000000;

class RecordStorage {
 public:
  RecordStorage() = default;
  ~RecordStorage();
  RecordStorage(const RecordStorage&) = delete;
  RecordStorage& operator=(const RecordStorage&) = delete;

  // The bytes the lists hold; null while there are none.
  uint8_t* data() { return block_; }
  const uint8_t* data() const { return block_; }
  // How many bytes the lists may hand out: those of the last Prepare.
  size_t size() const { return size_; }

  // Makes room for a read of `bytes` (at most kDataBufferSize): afterwards size() is `bytes`
  // and the first `keep` bytes (at most the former size) are those held before; the rest is
  // the read's to write. False, with everything as it was, when the system cannot give the
  // storage or `bytes` is too large.
  bool Prepare(size_t bytes, size_t keep = 0);

  // Gives the storage back.
  void Release();

  // The bytes taken from the system (whole pages).
  size_t reserved() const { return capacity_; }

 private:
  uint8_t* block_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
};
