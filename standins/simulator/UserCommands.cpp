// The user-data commands: enrolment data read (257, 295), written (258, 296) and deleted (259);
// a user enabled (269), its privilege (273) and a block's duress mark (292, on family 1 515);
// the user-id list (274) in the family's layout and form; and the big user id (498, 499).
#include <algorithm>
#include <optional>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/GeneratedUsers.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/UserListProfile.h"
#include "standins/simulator/UserState.h"

namespace {

constexpr uint32_t kGetEnrollData = 257;
constexpr uint32_t kSetEnrollData = 258;
constexpr uint32_t kDeleteEnrollData = 259;
constexpr uint32_t kEnableUser = 269;
constexpr uint32_t kModifyPrivilege = 273;
constexpr uint32_t kUserIdList = 274;
constexpr uint32_t kModifyDuress = 292;
constexpr uint32_t kGetValue16 = 295;
constexpr uint32_t kSetValue16 = 296;
constexpr uint32_t kGetBigUserId = 498;
constexpr uint32_t kSetBigUserId = 499;
constexpr uint32_t kModifyDuressFamily1 = 515;

constexpr uint32_t kMostPrivilege = 4;
constexpr uint32_t kBatchEntries = 64;  // entries in each batch of a batch stream
constexpr uint32_t kTenBatches = 10;

// A user and one of its pieces, as a command names them.
struct PieceName {
  uint32_t enrollNumber;
  uint32_t backupNumber;
};

// The packed user parameter: the backup number in the top four bits.
PieceName Unpack(uint32_t p2) {
  return {p2 & 0x0FFFFFFF, p2 >> 28};
}

// The piece that a data kind of 257 and 258 names; none for a kind that names no piece.
std::optional<PieceName> PieceOfKind(uint32_t kind, uint32_t p2) {
  switch (kind) {
    case 0:
    case 1:
      if (Unpack(p2).backupNumber > 9) return std::nullopt;
      return Unpack(p2);
    case 2:
      return PieceName{p2, 10};
    case 3:
      return PieceName{p2, 11};
    case 6:
      return PieceName{p2, 14};
    case 7:
      return PieceName{p2, 15};
    case 9:
      return PieceName{p2, 17};
    default:
      return std::nullopt;
  }
}

bool IsBlock(uint32_t backupNumber) {
  return PieceSize(backupNumber) != 4;
}

// The terminal side of a read: reply with the privilege, then the piece; refused when the user
// or the piece is not in the table.
bool SendPiece(Session& session, const PieceName& name) {
  std::vector<uint8_t> piece;
  uint32_t privilege = 0;
  {
    UserTable& table = session.State().Get<UserTable>();
    const auto user = table.users.find(name.enrollNumber);
    if (user == table.users.end()) return session.Refuse();
    const auto found = user->second.pieces.find(name.backupNumber);
    if (found == user->second.pieces.end()) return session.Refuse();
    piece = found->second;
    privilege = user->second.privilege;
  }
  const auto size = static_cast<uint32_t>(piece.size());
  if (!IsBlock(name.backupNumber)) {
    return session.Reply(1, privilege) && session.SendData(piece.data(), size);
  }
  session.BeginTransfer();
  return session.Reply(1, privilege) && session.SendBulk(piece.data(), size);
}

bool GetEnrollData(Session& session, const TerminalCommand& command) {
  const std::optional<PieceName> name = PieceOfKind(command.p1, command.p2);
  if (!name) return session.Refuse();
  return SendPiece(session, *name);
}

bool GetValue16(Session& session, const TerminalCommand& command) {
  return SendPiece(session, {command.p2, 16});
}

// The terminal side of a write: accept, receive the piece, store it and answer again. After
// the configured number of writes the terminal ends every connection, this one too.
bool ReceivePiece(Session& session, const PieceName& name, std::optional<uint32_t> privilege) {
  if (name.enrollNumber == 0 || (privilege && *privilege > kMostPrivilege)) {
    return session.Refuse();
  }
  if (!session.Reply(1, 0)) return false;
  std::vector<uint8_t> piece(PieceSize(name.backupNumber));
  const auto size = static_cast<uint32_t>(piece.size());
  const bool received = IsBlock(name.backupNumber) ? session.ReceiveBulk(piece.data(), size)
                                                   : session.ReceiveData(piece.data(), size);
  if (!received) return false;
  bool end = false;
  {
    UserTable& table = session.State().Get<UserTable>();
    SimulatedUser& user = table.UserFor(name.enrollNumber);
    user.pieces[name.backupNumber] = std::move(piece);
    if (privilege) user.privilege = *privilege;
    ++table.writes;
    const uint32_t limit = session.Config().users.endAfterWrites;
    end = limit != 0 && table.writes >= limit;
  }
  if (!session.Reply(1, 0)) return false;
  if (end) {
    session.EndAllConnections();
    return false;
  }
  return true;
}

bool SetEnrollData(Session& session, const TerminalCommand& command) {
  const std::optional<PieceName> name = PieceOfKind(command.p1 & 15, command.p2);
  if (!name) return session.Refuse();
  return ReceivePiece(session, *name, command.p1 >> 4);
}

bool SetValue16(Session& session, const TerminalCommand& command) {
  return ReceivePiece(session, {command.p2, 16}, std::nullopt);
}

// Deletes what a kind names: a block (1), the passwords 10 and 15 (2), the card (3), every block
// (4), the whole user (5) or the large block (9). Refused when there is nothing to delete.
bool DeleteEnrollData(Session& session, const TerminalCommand& command) {
  const PieceName packed = Unpack(command.p2);
  bool deleted = false;
  {
    UserTable& table = session.State().Get<UserTable>();
    const uint32_t enroll = command.p1 == 1 ? packed.enrollNumber : command.p2;
    const auto user = table.users.find(enroll);
    if (user != table.users.end()) {
      auto& pieces = user->second.pieces;
      const auto erase = [&](uint32_t backup) { deleted |= pieces.erase(backup) != 0; };
      switch (command.p1) {
        case 1:
          if (packed.backupNumber <= 9) erase(packed.backupNumber);
          break;
        case 2:
          erase(10);
          erase(15);
          break;
        case 3:
          erase(11);
          break;
        case 4:
          for (uint32_t b = 0; b <= 9; ++b)
            erase(b);
          break;
        case 5:
          table.users.erase(user);
          deleted = true;
          break;
        case 9:
          erase(17);
          break;
        default:
          break;
      }
    }
  }
  return deleted ? session.Reply(1, 0) : session.Refuse();
}

// Changes a user that the table holds; refused for one it does not.
template <typename Change>
bool ChangeUser(Session& session, uint32_t p2, Change&& change) {
  bool changed = false;
  {
    UserTable& table = session.State().Get<UserTable>();
    const PieceName name = Unpack(p2);
    const auto user = table.users.find(name.enrollNumber);
    if (user != table.users.end()) changed = change(user->second, name.backupNumber);
  }
  return changed ? session.Reply(1, 0) : session.Refuse();
}

bool EnableUser(Session& session, const TerminalCommand& command) {
  return ChangeUser(session, command.p2, [&](SimulatedUser& user, uint32_t) {
    user.enabled = command.p1 != 0;
    return true;
  });
}

bool ModifyPrivilege(Session& session, const TerminalCommand& command) {
  if (command.p1 > kMostPrivilege) return session.Refuse();
  return ChangeUser(session, command.p2, [&](SimulatedUser& user, uint32_t) {
    user.privilege = command.p1;
    return true;
  });
}

// The duress mark of a block the user has.
bool ModifyDuress(Session& session, const TerminalCommand& command) {
  const bool family1 = session.Config().family == 1;
  if ((command.code == kModifyDuressFamily1) != family1 || command.p1 > 1) {
    return session.Refuse();
  }
  return ChangeUser(session, command.p2, [&](SimulatedUser& user, uint32_t backup) {
    if (backup > 9 || user.pieces.count(backup) == 0) return false;
    const auto bit = static_cast<uint16_t>(1u << backup);
    user.duress = static_cast<uint16_t>(command.p1 != 0 ? user.duress | bit : user.duress & ~bit);
    return true;
  });
}

// The user-id list in the family's layout: 274 (0, 0) and 274 (1, total) as the family's form
// answers them.
bool UserIdList(Session& session, const TerminalCommand& command) {
  const TerminalConfig& config = session.Config();
  const UserListProfile profile = UserListProfileOf(config.family, config.version);
  const uint32_t size = profile.entrySize;
  const std::vector<uint8_t> entries = session.State().Get<UserTable>().EntryBytes(size);
  const auto count = static_cast<uint32_t>(entries.size() / size);
  // A reply announcing n entries and the block of them; a batch of none has no block, but the
  // one block of the query and read goes also when it is empty.
  const auto sendBatch = [&](uint32_t first, uint32_t n, bool emptyBlock) {
    if (!session.Reply(1, n)) return false;
    if (n == 0 && !emptyBlock) return true;
    return session.SendBulk(entries.data() + size_t{first} * size, n * size);
  };
  if (command.p1 == 0) {
    if (profile.form != UserListForm::kBatchStream) return session.Reply(1, count);
    session.BeginTransfer();
    for (uint32_t first = 0; first < count; first += kBatchEntries) {
      if (!sendBatch(first, std::min(kBatchEntries, count - first), false)) return false;
    }
    return session.Reply(1, 0);
  }
  const uint32_t n = std::min(command.p2, count);
  session.BeginTransfer();
  if (profile.form != UserListForm::kTenBatches) return sendBatch(0, n, true);
  // Ten batches, the first ones one entry larger when n does not divide by ten.
  uint32_t first = 0;
  for (uint32_t batch = 0; batch < kTenBatches; ++batch) {
    const uint32_t part = n / kTenBatches + (batch < n % kTenBatches ? 1 : 0);
    if (!sendBatch(first, part, false)) return false;
    first += part;
  }
  return true;
}

bool GetBigUserId(Session& session, const TerminalCommand&) {
  const TerminalConfig& config = session.Config();
  if (!NamesUsersByBigId(config.family, config.version)) return session.Refuse();
  uint8_t block[16];
  {
    const UserTable& table = session.State().Get<UserTable>();
    for (int i = 0; i < 4; ++i)
      WriteU32(block + 4 * i, table.lastBigUserId.words[i]);
  }
  return session.Reply(1, 0) && session.SendData(block, sizeof block);
}

bool SetBigUserId(Session& session, const TerminalCommand&) {
  const TerminalConfig& config = session.Config();
  // Elsewhere the block that follows is dropped as any block that comes unasked.
  if (!NamesUsersByBigId(config.family, config.version)) return session.Refuse();
  uint8_t block[16];
  if (!session.ReceiveData(block, sizeof block)) return false;
  {
    UserTable& table = session.State().Get<UserTable>();
    for (int i = 0; i < 4; ++i)
      table.lastBigUserId.words[i] = ReadU32(block + 4 * i);
  }
  return session.Reply(1, 0);
}

const CommandRow kRows[] = {
    {kGetEnrollData, GetEnrollData},
    {kSetEnrollData, SetEnrollData},
    {kDeleteEnrollData, DeleteEnrollData},
    {kEnableUser, EnableUser},
    {kModifyPrivilege, ModifyPrivilege},
    {kUserIdList, UserIdList},
    {kModifyDuress, ModifyDuress},
    {kGetValue16, GetValue16},
    {kSetValue16, SetValue16},
    {kGetBigUserId, GetBigUserId},
    {kSetBigUserId, SetBigUserId},
    {kModifyDuressFamily1, ModifyDuress},
};

const CommandRows kUserCommands(kRows);

}  // namespace
