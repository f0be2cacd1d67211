/*
 * Maps command codes to handlers through one sorted vector for the whole process: the CommandRows
 * constructors insert into it and FindCommand searches it by bisection.
 */
#include "standins/simulator/CommandTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Sorted by code; filled before main runs and only read afterwards.
std::vector<CommandRow>& Table() {
  // Built at the first call, so a CommandRows object in any file finds it ready, whatever order
  // the files' globals are constructed in.
  static std::vector<CommandRow> table;
  return table;
}

bool ByCode(const CommandRow& row, uint32_t code) {
  return row.code < code;
}

}  // namespace

CommandRows::CommandRows(const CommandRow* rows, size_t count) {
  std::vector<CommandRow>& table = Table();
  for (size_t i = 0; i < count; ++i) {
    // The first row whose code is not smaller: a duplicate would stand exactly here, and inserting
    // here keeps the order that FindCommand's search needs.
    auto at = std::lower_bound(table.begin(), table.end(), rows[i].code, ByCode);
    if (at != table.end() && at->code == rows[i].code) {
      std::fprintf(stderr, "simulator: command %u has two handlers\n", rows[i].code);
      std::abort();
    }
    table.insert(at, rows[i]);
  }
}

CommandHandler FindCommand(uint32_t code) {
  const std::vector<CommandRow>& table = Table();
  auto at = std::lower_bound(table.begin(), table.end(), code, ByCode);
  return at != table.end() && at->code == code ? at->handler : nullptr;
}
