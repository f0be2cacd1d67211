// The user table as the device commands see it: the counts of managers, users, fingerprints,
// passwords and cards for the status command, and its emptying by the clearing commands.
#include "standins/simulator/StoredData.h"
#include "standins/simulator/UserState.h"

namespace {

constexpr uint32_t kLastFingerprintBackup = 9;
constexpr uint32_t kPasswordBackup = 10;
constexpr uint32_t kCardBackup = 11;

const UserTable& Users(TerminalState::Locked& state) {
  return state.Get<UserTable>();
}

uint32_t Managers(TerminalState::Locked& state) {
  uint32_t n = 0;
  for (const auto& [number, user] : Users(state).users)
    n += user.privilege > 0 ? 1 : 0;
  return n;
}

uint32_t EnrolledUsers(TerminalState::Locked& state) {
  return static_cast<uint32_t>(Users(state).users.size());
}

// The pieces whose backup numbers lie from `first` to `last`, over every user.
uint32_t Pieces(TerminalState::Locked& state, uint32_t first, uint32_t last) {
  uint32_t n = 0;
  for (const auto& [number, user] : Users(state).users) {
    for (const auto& [backup, bytes] : user.pieces)
      n += backup >= first && backup <= last ? 1 : 0;
  }
  return n;
}

uint32_t Fingerprints(TerminalState::Locked& state) {
  return Pieces(state, 0, kLastFingerprintBackup);
}

uint32_t Passwords(TerminalState::Locked& state) {
  return Pieces(state, kPasswordBackup, kPasswordBackup);
}

uint32_t Cards(TerminalState::Locked& state) {
  return Pieces(state, kCardBackup, kCardBackup);
}

void EmptyUsers(TerminalState::Locked& state) {
  state.Get<UserTable>().users.clear();
}

const StatusCountRow kCounts[] = {
    {kStatusManagers, Managers},
    {kStatusUsers, EnrolledUsers},
    {kStatusFingerprints, Fingerprints},
    {kStatusPasswords, Passwords},
    {kStatusCards, Cards},
};
const StatusCountRows kUserCounts(kCounts);

const ClearingRow kClearing[] = {{StoredData::kEnrollData, EmptyUsers}};
const ClearingRows kUserClearing(kClearing);

}  // namespace
