/*
 * Copies in two phases: the source's whole user list is first gathered into a map, which is then
 * walked user by user and piece by piece. CopyUsers calls ListUsers once and CopyPiece for each
 * piece it tries, and turns their outcomes into the counts, lists and failure text of the report.
 * That failure text also steers the loop: once it is set, no further piece is read or written. One
 * buffer, sized for the largest piece, is reused throughout.
 */
#include "UserCopy.h"

#include <map>

#include "HostSupport.h"
#include "ORVEXDLL.h"

namespace {

// In 32-bit words, as the buffer holds int32_t: 27668 / 4 = 6917, room for a piece of backup
// number 17.
constexpr uint32_t kLargeBlockWords = 27668 / 4;
constexpr uint32_t kSendFailed = 2;
constexpr uint32_t kReceiveFailed = 3;
constexpr uint32_t kNoMoreEntries = 6;

// Tells a lost link, which ends the whole copy, from an error that costs only the current user.
bool LinkLost(uint32_t machine) {
  const uint32_t code = LastError(machine);
  return code == kSendFailed || code == kReceiveFailed;
}

// The source's users: each enrolment number with the backup numbers of its pieces, ascending.
struct Listing {
  std::map<uint32_t, std::vector<uint32_t>> users;
  bool bigIds = false;  // the entries name users by big user id, not by enrolment number
};

bool ListUsers(uint32_t source, Listing& listing, std::string& failure) {
  if (_ReadAllUserID(source) == 0) {
    failure =
        "the source's user list was not read (error " + std::to_string(LastError(source)) + ")";
    return false;
  }
  // Only the entries of 16 and 20 bytes write the last big user id; start it at 0 to see them.
  HostText zero("0");
  _SetLastBigUserId_AsString1(source, 1, zero.Address(), nullptr, nullptr);
  uint32_t enroll = 0, machine = 0, backup = 0, privilege = 0, enable = 0;
  while (_GetAllUserID(source, &enroll, &machine, &backup, &privilege, &enable) != 0) {
    // A backup number that no get can read is listed too: its user then fails to copy.
    listing.users[enroll].push_back(backup);
  }
  // The loop stops on a 0 return both at the end of the list and on an error; only code 6 means
  // the list is complete, and a partial one is refused.
  if (LastError(source) != kNoMoreEntries) {
    failure = "the source's user list was not handed out (error " +
              std::to_string(LastError(source)) + ")";
    return false;
  }
  HostText decimal, hexadecimal, base36;
  _GetLastBigUserId_AsString1(source, 1, decimal.Address(), hexadecimal.Address(),
                              base36.Address());
  // Text other than the "0" stored before the loop shows that an entry wrote a big user id.
  listing.bigIds = !listing.users.empty() && decimal.Printable() != "0";
  return true;
}

enum class PieceOutcome { kCopied, kFailed, kSourceLost, kTargetLost };

// Reads one piece from the source and writes it with the user's privilege to the target.
PieceOutcome CopyPiece(uint32_t source, uint32_t target, uint32_t enroll, uint32_t backup,
                       std::vector<int32_t>& buffer, uint64_t& bytes) {
  uint32_t privilege = 0;
  uint32_t value = 0;
  if (_GetEnrollData1(source, enroll, backup, &privilege, buffer.data(), &value) == 0) {
    return LinkLost(source) ? PieceOutcome::kSourceLost : PieceOutcome::kFailed;
  }
  if (_SetEnrollData1(target, enroll, backup, privilege, buffer.data(), value) == 0) {
    return LinkLost(target) ? PieceOutcome::kTargetLost : PieceOutcome::kFailed;
  }
  // Counted only once the write has succeeded.
  bytes += backup <= 9 ? 1416 : backup == 17 ? 27668 : 4;
  return PieceOutcome::kCopied;
}

}  // namespace

UserCopyReport CopyUsers(uint32_t source, uint32_t target, UserCopyProgress progress,
                         void* progressContext) {
  UserCopyReport report;
  Listing listing;
  if (!ListUsers(source, listing, report.failure)) return report;
  report.listed = true;
  report.usersListed = static_cast<uint32_t>(listing.users.size());
  if (listing.bigIds) {
    report.failure =
        "the source names its users by big user id; only terminals that name them by enrolment "
        "number are copied";
    for (const auto& user : listing.users)
      report.notCopied.push_back(user.first);
    return report;
  }
  std::vector<int32_t> buffer(kLargeBlockWords);
  uint32_t done = 0;
  for (const auto& [enroll, backups] : listing.users) {
    // Users after a lost link are only listed; `continue` also skips their progress call, so
    // `done` can end below the total.
    if (!report.failure.empty()) {
      report.notCopied.push_back(enroll);
      continue;
    }
    uint32_t written = 0;
    bool copied = true;
    for (const uint32_t backup : backups) {
      const PieceOutcome outcome =
          CopyPiece(source, target, enroll, backup, buffer, report.bytesCopied);
      if (outcome == PieceOutcome::kCopied) {
        ++written;
        ++report.piecesCopied;
        continue;
      }
      // A plain failure stays in the loop, so later pieces are still tried: with backups 0, 1 and
      // 10 where 1 fails, `written` ends at 2, `bytesCopied` grows by 1416 + 4 = 1420, and the
      // user lands in both lists.
      copied = false;
      if (outcome == PieceOutcome::kSourceLost) {
        report.failure =
            "the link to the source was lost (error " + std::to_string(LastError(source)) + ")";
        break;
      }
      if (outcome == PieceOutcome::kTargetLost) {
        report.failure =
            "the link to the target was lost (error " + std::to_string(LastError(target)) + ")";
        break;
      }
    }
    if (copied) {
      ++report.usersCopied;
    } else {
      report.notCopied.push_back(enroll);
      if (written != 0) report.partlyWritten.push_back(enroll);
    }
    if (progress != nullptr) progress(progressContext, ++done, report.usersListed);
  }
  return report;
}
