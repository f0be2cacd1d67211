// What a simulated terminal's device commands ask of the data that other parts of its state
// keep (the user table, the logs): the counts that the status command 264 reports, and the
// emptying that the clearing commands 276, 279, 280 and 281 do. The part that keeps the data
// answers through rows that it registers from a file of its own, like the command rows:
//
//   namespace {
//   uint32_t Users(TerminalState::Locked& state) { return state.Get<UserTable>().Count(); }
//   void EmptyUsers(TerminalState::Locked& state) { state.Get<UserTable>().Clear(); }
//   const StatusCountRow kCounts[] = {{kStatusUsers, Users}};
//   const StatusCountRows kUserCounts(kCounts);
//   const ClearingRow kClearing[] = {{StoredData::kEnrollData, EmptyUsers}};
//   const ClearingRows kUserClearing(kClearing);
//   }  // namespace
//
// Until a part registers its rows, its counts are 0 and its clearing does nothing. Both run with
// the terminal's state locked: they reach any part through `state`, and take no lock themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "standins/simulator/TerminalState.h"

// The data that the clearing commands name.
enum class StoredData : uint8_t {
  kEnrollData,  // the user table with every user's enrolment data (279)
  kGeneralLog,  // the general log and its read mark (280)
  kSuperLog,    // the super log and its read mark (281)
};

// The status indices that the terminal answers, each a count of what it stores. Command 276
// (the keeper data) empties all of it.
enum StatusIndex : uint32_t {
  kStatusManagers = 1,           // enrolled users with a privilege above 0
  kStatusUsers = 2,              // enrolled users
  kStatusFingerprints = 3,       // enrolment blocks of backup numbers 0 to 9
  kStatusPasswords = 4,          // passwords (backup number 10)
  kStatusSuperLogRecords = 5,    // super-log records
  kStatusGeneralLogRecords = 6,  // general-log records
  kStatusCards = 7,              // cards (backup number 11)
};
constexpr uint32_t kLastStatusIndex = kStatusCards;

using StatusCount = uint32_t (*)(TerminalState::Locked& state);
using ClearStored = void (*)(TerminalState::Locked& state);

struct StatusCountRow {
  uint32_t index;
  StatusCount count;
};

struct ClearingRow {
  StoredData data;
  ClearStored clear;
};

// A part's status counts. An index that two rows count ends the program at its start, naming
// the index. Defined at namespace scope.
class StatusCountRows {
 public:
  template <size_t N>
  explicit StatusCountRows(const StatusCountRow (&rows)[N]) : StatusCountRows(rows, N) {}
  StatusCountRows(const StatusCountRow* rows, size_t count);
};

// A part's clearing. Several parts may empty what one command names: every row runs.
class ClearingRows {
 public:
  template <size_t N>
  explicit ClearingRows(const ClearingRow (&rows)[N]) : ClearingRows(rows, N) {}
  ClearingRows(const ClearingRow* rows, size_t count);
};

// The count of a status index: its row's, or 0 for one of the indices 1 to kLastStatusIndex
// that no part counts yet; nothing for an index that the terminal does not know.
std::optional<uint32_t> CountStored(TerminalState::Locked& state, uint32_t index);

// Empties `data` through every row registered for it.
void EmptyStored(TerminalState::Locked& state, StoredData data);
