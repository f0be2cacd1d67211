// User data end to end: the exports over loopback TCP against simulated terminals, compared with
// the user tables they keep; and the copy of every user from one terminal to another, also when
// a terminal dies in the middle of it.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "ORVEXDLL.h"
#include "examples/UserCopy.h"
#include "standins/simulator/GeneratedUsers.h"
#include "standins/simulator/UserState.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"
#include "tests/support/LastError.h"
#include "users/UInt128Text.h"

namespace {

// The machine numbers under which Connect registers the two terminals. The exports take them as
// their first argument, so a swapped number would act on the other terminal.
constexpr uint32_t kSource = 1;
constexpr uint32_t kTarget = 2;

using Users = std::map<uint32_t, SimulatedUser>;

// Returns the map by value: the copy is made before the temporary from Lock() ends with the
// statement, so a test can walk or compare it without holding on to the simulator's state.
Users UsersOf(const TerminalSimulator& terminal) {
  return terminal.Terminal().Lock().Get<UserTable>().users;
}

class UsersOverTcp : public HostOverLoopback {};

struct ListEntry {
  uint32_t enroll, machine, backup, privilege, enable;
};

// Fetches the list with _ReadAllUserID, then takes one entry a call until _GetAllUserID returns 0.
// That 0 must come with error 6, the plain end of the list; another code would mean that the walk
// broke off. The checks are EXPECT ones because ASSERT needs a function that returns void.
std::vector<ListEntry> ReadList(uint32_t machine, std::vector<std::string>* bigIds = nullptr) {
  std::vector<ListEntry> entries;
  EXPECT_EQ(_ReadAllUserID(machine), 1);
  ListEntry e{};
  while (_GetAllUserID(machine, &e.enroll, &e.machine, &e.backup, &e.privilege, &e.enable) != 0) {
    entries.push_back(e);
    if (bigIds != nullptr) {
      Bstr decimal, hexadecimal, base36;
      // The big id belongs to the entry just read, so it is fetched before the next _GetAllUserID
      // and gets the same index as its entry. With 1 as the second argument the call also succeeds
      // on terminals of family 3, which refuse it with 0.
      EXPECT_EQ(_GetLastBigUserId_AsString1(machine, 1, &decimal, &hexadecimal, &base36), 1);
      bigIds->push_back(Narrow(hexadecimal.get()));
    }
  }
  EXPECT_EQ(LastError(machine), 6u);
  return entries;
}

TEST_F(UsersOverTcp, CopiesEveryUserWithEveryKindOfPiece) {
  TerminalSimulator& source = StartTerminal({.family = 3, .version = 100, .users = {.users = 100}});
  TerminalSimulator& target = StartTerminal({.family = 3, .version = 100, .users = {.users = 0}});
  Connect(kSource, source);
  Connect(kTarget, target);
  std::set<uint32_t> kinds;
  for (const auto& user : UsersOf(source)) {
    for (const auto& piece : user.second.pieces)
      kinds.insert(piece.first);
  }
  // Checks the seed data rather than the copy: the 100 users must hold these sixteen kinds of
  // piece between them, or the comparison of the tables could pass with some kind untried.
  EXPECT_EQ(kinds, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17}));
  uint32_t calls = 0;
  // The lambda captures nothing and so converts to a plain function pointer; its counter travels
  // through the context pointer, &calls.
  const UserCopyReport report = CopyUsers(
      kSource, kTarget, [](void* n, uint32_t, uint32_t) { ++*static_cast<uint32_t*>(n); }, &calls);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.usersListed, 100u);
  EXPECT_EQ(report.usersCopied, 100u);
  EXPECT_TRUE(report.notCopied.empty());
  EXPECT_EQ(calls, 100u);
  // Comparing whole maps catches an extra user in the target as well as a missing one. EXPECT_TRUE
  // keeps a failure from printing both tables.
  EXPECT_TRUE(UsersOf(target) == UsersOf(source)) << "the target's table differs";
}

TEST_F(UsersOverTcp, UserIdListsOfEveryRecordSizeMatchTheTable) {
  struct Case {
    const char* what;
    uint32_t family, version;
  };
  const Case cases[] = {
      {"8-byte entries", 3, 100}, {"12-byte entries", 8, 1},           {"16-byte entries", 2, 1042},
      {"20-byte entries", 12, 3}, {"a stream of batches", 10, 0x2000}, {"ten batches", 3, 545},
  };
  // Raised before each use, so the six cases run as machines 11 to 16 and the machine field of an
  // entry shows which connection it came from.
  uint32_t machine = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSimulator& terminal =
        StartTerminal({.family = c.family, .version = c.version, .users = {.users = 150}});
    Connect(++machine, terminal);
    std::vector<std::string> bigIds;
    const std::vector<ListEntry> entries = ReadList(machine, &bigIds);
    const UserTable& table = terminal.Terminal().Lock().Get<UserTable>();
    const std::vector<UserListEntry> expected = table.Entries();
    // Must stop the test on a mismatch: the loop uses one index for both vectors.
    ASSERT_EQ(entries.size(), expected.size());
    // The ids of these two terminals have 128 bits and do not fit the 32-bit fields. The list then
    // gives 1 for both enroll and machine, and the users are told apart by the hexadecimal text in
    // bigIds.
    const bool big = c.family == 12 || c.version == 1042;
    for (size_t i = 0; i < entries.size(); ++i) {
      const ListEntry& e = entries[i];
      const UserListEntry& x = expected[i];
      EXPECT_EQ(e.backup, x.backupNumber);
      EXPECT_EQ(e.privilege, x.user->privilege);
      EXPECT_EQ(e.enable, 1u);
      if (big) {
        EXPECT_EQ(e.enroll, 1u);
        EXPECT_EQ(e.machine, 1u);
        EXPECT_EQ(bigIds[i], Narrow(UInt128ToText(x.user->bigUserId, 16).c_str()));
      } else {
        EXPECT_EQ(e.enroll, x.enrollNumber);
        EXPECT_EQ(e.machine, c.family == 8 ? 0u : machine);  // the 12-byte id's high word
      }
    }
  }
}

TEST_F(UsersOverTcp, AttributeChangesReadBackThroughTheList) {
  TerminalSimulator& terminal = StartTerminal({.family = 3, .version = 100, .users = {.users = 4}});
  Connect(kSource, terminal);
  // One of the four seeded users is changed; the other three are the control and must still read
  // as enabled.
  const uint32_t user = SeededEnrollNumber(2);
  ASSERT_EQ(_EnableUser(kSource, user, 0, 0, 0), 1);
  ASSERT_EQ(_ModifyPrivilege(kSource, user, 0, 0, 4), 1);
  ASSERT_EQ(_ModifyDuressFP(kSource, user, 2, 1), 1);
  // The terminal refuses a duress mark on a block the user does not have.
  EXPECT_EQ(_ModifyDuressFP(kSource, user, 9, 1), 0);
  EXPECT_EQ(LastError(kSource), 5u);
  for (const ListEntry& e : ReadList(kSource)) {
    if (e.enroll != user) {
      EXPECT_EQ(e.enable, 1u);
      continue;
    }
    EXPECT_EQ(e.privilege, 4u);
    // 258 is 0x102: 2 for disabled in the low byte and the duress mark as 0x100. The mark belongs
    // to one block, while disabling shows on each entry of the user.
    EXPECT_EQ(e.enable, e.backup == 2 ? 258u : 2u);  // disabled; duress on block 2
  }
  // Enabled again, the mark cleared, the password deleted.
  ASSERT_EQ(_EnableUser(kSource, user, 0, 0, 1), 1);
  ASSERT_EQ(_ModifyDuressFP(kSource, user, 2, 0), 1);
  ASSERT_EQ(_DeleteEnrollData(kSource, user, 0, 10), 1);
  EXPECT_EQ(_DeleteEnrollData(kSource, user, 0, 10), 0);  // nothing left to delete
  for (const ListEntry& e : ReadList(kSource)) {
    EXPECT_EQ(e.enable, 1u);
    if (e.enroll == user) {
      EXPECT_NE(e.backup, 10u);
    }
  }
  // Reading a piece back after writing it.
  const std::vector<uint8_t> piece = SeededPiece(999, 4);
  // The buffer has 354 words, zeroed past the end of the piece. The comparison after reading back
  // covers that zero tail too.
  std::vector<int32_t> buffer(1416 / 4);
  std::memcpy(buffer.data(), piece.data(), piece.size());
  ASSERT_EQ(_SetEnrollData1(kSource, 999, 4, 2, buffer.data(), 0), 1);
  std::vector<int32_t> back(1416 / 4);
  // Starts at a value that was not written, so the 2 checked below must come from the call.
  uint32_t privilege = 9;
  ASSERT_EQ(_GetEnrollData1(kSource, 999, 4, &privilege, back.data(), nullptr), 1);
  EXPECT_EQ(back, buffer);
  EXPECT_EQ(privilege, 2u);
  uint32_t value = 0;
  EXPECT_EQ(_GetEnrollData1(kSource, 999, 10, &privilege, nullptr, &value), 0);  // none
  EXPECT_EQ(LastError(kSource), 5u);
}

TEST_F(UsersOverTcp, BigUserIdsGoBothWays) {
  TerminalSimulator& terminal = StartTerminal({.family = 12, .version = 3, .users = {.users = 0}});
  Connect(kSource, terminal);
  // This is 2^128 - 1, the largest id, so all four 32-bit words must come out full.
  Bstr decimal("340282366920938463463374607431768211455");
  ASSERT_EQ(_SetLastBigUserId_AsString1(kSource, 0, &decimal, nullptr, nullptr), 1);
  EXPECT_EQ(terminal.Terminal().Lock().Get<UserTable>().lastBigUserId,
            (UInt128{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}}));
  // Set directly in the simulator, so that reading is tested apart from the write above. The
  // lowest word comes first: {1000, 0, 0, 0} is 1000, which is 3E8 in hexadecimal and RS in base
  // 36 (27 * 36 + 28).
  terminal.Terminal().Lock().Get<UserTable>().lastBigUserId = UInt128{{1000, 0, 0, 0}};
  Bstr d, h, b;
  ASSERT_EQ(_GetLastBigUserId_AsString1(kSource, 0, &d, &h, &b), 1);
  EXPECT_EQ(Narrow(d.get()) + " " + Narrow(h.get()) + " " + Narrow(b.get()), "1000 3E8 RS");
  // A terminal of another family refuses both commands.
  TerminalSimulator& plain = StartTerminal({.family = 3, .version = 100});
  Connect(kTarget, plain);
  EXPECT_EQ(_SetLastBigUserId_AsString1(kTarget, 0, &decimal, nullptr, nullptr), 0);
  EXPECT_EQ(LastError(kTarget), 5u);
  EXPECT_EQ(_GetLastBigUserId_AsString1(kTarget, 0, &d, &h, &b), 0);
  EXPECT_EQ(LastError(kTarget), 5u);
  // The link is still in step after the refused 499 and its dropped block.
  EXPECT_EQ(_ReadAllUserID(kTarget), 1);
}

// The pieces of the first `count` seeded users, and the uploads that write them (the large
// block goes up twice).
uint32_t PiecesOfFirstUsers(uint32_t count, bool uploads = false) {
  uint32_t pieces = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Backup 17 is one piece in the table but two writes on the way there. Pass true to place a
    // fault by writes, false to count what a table holds.
    for (const uint32_t backup : SeededBackupNumbers(i))
      pieces += uploads && backup == 17 ? 2 : 1;
  }
  return pieces;
}

// Copied and uncopied users must add up to the source's. The set drops repeated numbers, which
// could otherwise make a wrong sum come out right. Users in notCopied are skipped, since the
// target may hold part of their data. A failed ASSERT_NE leaves this function but not the calling
// test.
void ExpectCopiedUsersIntact(const UserCopyReport& report, const Users& source,
                             const Users& target) {
  const std::set<uint32_t> notCopied(report.notCopied.begin(), report.notCopied.end());
  EXPECT_EQ(report.usersCopied + notCopied.size(), source.size());
  for (const auto& [enroll, user] : source) {
    if (notCopied.count(enroll) != 0) continue;
    const auto copied = target.find(enroll);
    ASSERT_NE(copied, target.end()) << enroll;
    EXPECT_TRUE(copied->second == user) << enroll;
  }
}

TEST_F(UsersOverTcp, ATargetThatDiesMidCopyLosesNothingWritten) {
  // The target dies after two pieces of user 40 (whose first two are blocks).
  const uint32_t writes = PiecesOfFirstUsers(40, true) + 2;
  TerminalSimulator& source = StartTerminal({.family = 3, .version = 100, .users = {.users = 100}});
  TerminalSimulator& target =
      StartTerminal({.family = 3, .version = 100, .users = {.users = 0, .endAfterWrites = writes}});
  Connect(kSource, source);
  Connect(kTarget, target);
  const UserCopyReport report = CopyUsers(kSource, kTarget);
  EXPECT_NE(report.failure.find("target"), std::string::npos) << report.failure;
  // The user in progress counts as not copied: 40 + 60 = 100, with that user first in notCopied
  // and alone in partlyWritten.
  EXPECT_EQ(report.usersCopied, 40u);
  ASSERT_EQ(report.notCopied.size(), 60u);
  EXPECT_EQ(report.notCopied.front(), SeededEnrollNumber(40));
  EXPECT_EQ(report.partlyWritten, std::vector<uint32_t>{SeededEnrollNumber(40)});
  const Users targetUsers = UsersOf(target);
  ExpectCopiedUsersIntact(report, UsersOf(source), targetUsers);
  // Every write the target accepted is still there.
  uint32_t pieces = 0;
  for (const auto& user : targetUsers)
    pieces += static_cast<uint32_t>(user.second.pieces.size());
  // Counted without the second upload of block 17, since the table keeps that block once.
  EXPECT_EQ(pieces, PiecesOfFirstUsers(40) + 2);
}

TEST_F(UsersOverTcp, ASourceThatDiesMidCopyIsReported) {
  // The connection closes in the middle of the 30th block the source sends (the list is the
  // first).
  TerminalSimulator& source = StartTerminal({.family = 3,
                                             .version = 100,
                                             .fault = SimulatorFault::kCloseMidBulk,
                                             .faultBytes = 700,
                                             .faultEvery = 30,
                                             .users = {.users = 100}});
  TerminalSimulator& target = StartTerminal({.family = 3, .version = 100, .users = {.users = 0}});
  Connect(kSource, source);
  Connect(kTarget, target);
  const UserCopyReport report = CopyUsers(kSource, kTarget);
  EXPECT_NE(report.failure.find("source"), std::string::npos) << report.failure;
  // The list and the broken block leave 28 whole blocks between them, enough for at least one
  // user. The break is placed by blocks, so no exact number of users is expected.
  EXPECT_GT(report.usersCopied, 0u);
  EXPECT_FALSE(report.notCopied.empty());
  ExpectCopiedUsersIntact(report, UsersOf(source), UsersOf(target));
}

}  // namespace
