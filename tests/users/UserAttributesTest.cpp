// Enabling users, changing privileges and setting duress marks, exchange by exchange.
#include <functional>

#include "ORVEXDLL.h"
#include "tests/support/ContextTest.h"

namespace {

class UserAttributes : public ContextTest {};

TEST_F(UserAttributes, EachSendsOneCommandWithThePackedParameter) {
  // p1 carries the flag or the privilege as given. p2 packs two numbers: the low four bits of the
  // backup number in bits 28 to 31, and the enrolment number in the bits below.
  struct Case {
    const char* what;
    uint32_t family;
    // Kept as a function because each case makes the same call many times: once accepted, once
    // refused, and once for each fault.
    std::function<int32_t()> call;
    uint32_t code, p1, p2;
  };
  // Backup number 16 is 10000 in binary, so its low four bits are 0 and p2 is the plain 1234. The
  // enrolment number 99999999 is below 2^28 = 268435456 and so leaves the backup bits alone. On
  // family 1 the duress command has another code, 515 for 292, with the same parameters.
  const Case cases[] = {
      {"enable", 3, [] { return _EnableUser(kMachine, 1234, 0, 3, 1); }, 269, 1, (3u << 28) | 1234},
      {"enable: the flag goes out unchanged", 3, [] { return _EnableUser(kMachine, 9, 0, 0, 77); },
       269, 77, 9},
      // Backup number 16 has no bit in the top four: only the low four bits are packed.
      {"enable, backup number 16", 3, [] { return _EnableUser(kMachine, 1234, 0, 16, 0); }, 269, 0,
       1234},
      {"privilege 4", 3, [] { return _ModifyPrivilege(kMachine, 99999999, 0, 1, 4); }, 273, 4,
       (1u << 28) | 99999999},
      {"duress", 3, [] { return _ModifyDuressFP(kMachine, 42, 9, 1); }, 292, 1, (9u << 28) | 42},
      // The duress command takes any enrolment number that the packed parameter can carry.
      {"duress, enrolment number 0", 3, [] { return _ModifyDuressFP(kMachine, 0, 2, 0); }, 292, 0,
       2u << 28},
      {"duress, above the family's range", 0, [] { return _ModifyDuressFP(kMachine, 70000, 0, 1); },
       292, 1, 70000},
      {"duress on family 1", 1, [] { return _ModifyDuressFP(kMachine, 42, 9, 1); }, 515, 1,
       (9u << 28) | 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceContext& context = Make(c.family);
    LinkScript().Select(kMachine).Command(c.code, c.p1, c.p2).Reply(1, 0).Install();
    EXPECT_EQ(c.call(), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    // Refused by the terminal: lastError 5. Failed at each step: 2 or 3.
    LinkScript().Select(kMachine).Command(c.code, c.p1, c.p2).Reply(0x10000, 1).Install();
    // The first reply value, 0x10000, is not 0 as a 32-bit number, but its low 16 bits are, and it
    // counts as a refusal. A plain test for nonzero would take it for success.
    EXPECT_EQ(c.call(), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
    // The accepted exchange is run again with a fault put in, and the error expected depends on
    // the kind of step that failed, not on its place in the script.
    ForEachLinkFault(
        LinkScript().Select(kMachine).Command(c.code, c.p1, c.p2).Reply(1, 0),
        [&] { EXPECT_EQ(c.call(), 0); },
        [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
    // The next case registers the same machine number again, perhaps with another family.
    Registry()->Clear();
  }
}

TEST_F(UserAttributes, RefusedArgumentsSendNothing) {
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  // For family 0 the highest enrolment number is 65535, so 65536 is the first one refused by the
  // enable command. The duress command has no such family limit and is refused from 2^28 on.
  const Case cases[] = {
      {"enable, enrolment number 0", [] { return _EnableUser(kMachine, 0, 0, 0, 1); }},
      {"enable, above the family's range", [] { return _EnableUser(kMachine, 65536, 0, 0, 1); }},
      {"privilege 5", [] { return _ModifyPrivilege(kMachine, 5, 0, 0, 5); }},
      {"privilege, enrolment number 0", [] { return _ModifyPrivilege(kMachine, 0, 0, 0, 1); }},
      {"duress, backup number 10", [] { return _ModifyDuressFP(kMachine, 5, 10, 1); }},
      {"duress, flag 2", [] { return _ModifyDuressFP(kMachine, 5, 0, 2); }},
      // ORed in unmasked, 2^28 would change the backup number packed above it.
      {"duress, enrolment number 2^28", [] { return _ModifyDuressFP(kMachine, 1u << 28, 0, 1); }},
      {"duress, enrolment number 2^32 - 1",
       [] { return _ModifyDuressFP(kMachine, 0xFFFFFFFFu, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceContext& context = Make(0);
    // A script without steps: the arguments must be refused before the terminal is even selected.
    LinkScript().Install();
    EXPECT_EQ(c.call(), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
    Registry()->Clear();
  }
  // Not registered: 0, nothing stored, no link call.
  LinkScript().Install();
  // The loop cleared the registry after its last case, so no context exists for kMachine here and
  // there is no lastError to look at.
  EXPECT_EQ(_EnableUser(kMachine, 5, 0, 0, 1), 0);
  EXPECT_EQ(_ModifyPrivilege(kMachine, 5, 0, 0, 1), 0);
  EXPECT_EQ(_ModifyDuressFP(kMachine, 5, 0, 1), 0);
  EXPECT_EQ(_DeleteEnrollData(kMachine, 5, 0, 0), 0);
  // One variable can stand for all the outputs, since these calls return before they have a result
  // to store.
  uint32_t out = 0;
  int32_t buffer[354] = {};
  EXPECT_EQ(_GetEnrollData1(kMachine, 5, 0, &out, buffer, &out), 0);
  EXPECT_EQ(_SetEnrollData1(kMachine, 5, 0, 0, buffer, 0), 0);
  EXPECT_EQ(_ReadAllUserID(kMachine), 0);
  EXPECT_EQ(_GetAllUserID(kMachine, &out, &out, &out, &out, &out), 0);
  BSTR text = nullptr;
  EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 1, &text, &text, &text), 0);
  EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 1, &text, &text, &text), 0);
  EXPECT_SCRIPT_DONE();
  // A call for an unknown machine must not register a context as a side effect.
  EXPECT_FALSE(Registry()->FindDeviceContext(kMachine));
}

}  // namespace
