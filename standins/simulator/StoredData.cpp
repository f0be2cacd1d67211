/*
 * Keeps two process-wide lists of rows, filled by the constructors of namespace-scope objects in
 * the files that own the data, and searches them when a device command asks for a count or an
 * emptying.
 */
#include "standins/simulator/StoredData.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Filled before main runs and only read afterwards.
std::vector<StatusCountRow>& Counts() {
  // Built at the first call, so a row registered during static initialisation finds the list ready
  // whatever order the files are initialised in.
  static std::vector<StatusCountRow> rows;
  return rows;
}

std::vector<ClearingRow>& Clearings() {
  static std::vector<ClearingRow> rows;
  return rows;
}

}  // namespace

StatusCountRows::StatusCountRows(const StatusCountRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    for (const StatusCountRow& known : Counts()) {
      if (known.index == rows[i].index) {
        std::fprintf(stderr, "simulator: status index %u has two counts\n", rows[i].index);
        std::abort();
      }
    }
    Counts().push_back(rows[i]);
  }
}

ClearingRows::ClearingRows(const ClearingRow* rows, size_t count) {
  Clearings().insert(Clearings().end(), rows, rows + count);
}

std::optional<uint32_t> CountStored(TerminalState::Locked& state, uint32_t index) {
  for (const StatusCountRow& row : Counts()) {
    if (row.index == index) return row.count(state);
  }
  // Without a row, index 5 counts 0, while 0 and 8 give nothing.
  if (index >= 1 && index <= kLastStatusIndex) return 0;
  return std::nullopt;
}

void EmptyStored(TerminalState::Locked& state, StoredData data) {
  for (const ClearingRow& row : Clearings()) {
    if (row.data == data) row.clear(state);
  }
}
