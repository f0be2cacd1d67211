// The user-name exports, exchange by exchange: command 282 with each family's reply block and
// command 283 with each family's UserNameBlock, byte by byte.
#include <functional>
#include <string>

#include "ORVEXDLL.h"
#include "standins/LETTRAST/GlyphCalls.h"
#include "tests/names/NameBytes.h"
#include "tests/support/ContextTest.h"
#include "tests/support/ResourceFaults.h"

namespace {

// The tests share one pattern: register a context with Make, install the link operations expected
// in order, call the export, then check the script, the result and lastError.
class UserNames : public ContextTest {
 protected:
  void SetUp() override { GlyphCallsReset(); }
};

// A name of 26 characters: every field cuts it.
const WideString kLong = W(u"Ab\u00E9\u0416\u4E2Dcdefghijklmnopqrstuvw");

TEST_F(UserNames, EachFamilyWritesItsBlock) {
  // Six units: the 10-byte info areas keep the first five and lose the final "a", while the 8-cell
  // glyph areas keep all six.
  const WideString name = W(u"Z\u00F6\u0416\u4E2Dna");
  // parameter2 is listed apart from enroll because the user number travels in the block, in the
  // command's second parameter, or in both.
  struct Case {
    uint32_t family, version, enroll, parameter2;
    std::vector<uint8_t> block;
  };
  // Where the block has a 16-bit number, 70000 is stored as 70000 - 65536 = 4464, but parameter 2
  // still carries it whole. For this name the count word is 6 and the sum word 90 + 246 + 1046 +
  // 20013 + 110 + 97 = 21602. The glyph area closes each glyph block: 12 + 96 = 108, 14 + 96 =
  // 110, 34 + 384 = 418, 38 + 384 = 422 and 64 + 384 = 448.
  const Case cases[] = {
      // SetUserName_F0 (families 0, 1, 2, 7, 9 with another version): the number's low 16 bits.
      {2, 0, 70000, 70000,
       NameBytes(108).U16At(0, 4464).InfoAt(2, 10, 8, name).GlyphAt(12, 96, 8, name)},
      {9, 2, 5, 5, NameBytes(108).U16At(0, 5).InfoAt(2, 10, 8, name).GlyphAt(12, 96, 8, name)},
      // SetUserName_F5: 12 units at byte 12.
      {5, 0, 7, 0, NameBytes(108).U16At(0, 7).UnitsAt(12, name, 12)},
      // SetUserName_F10: family 10 below 2048 (0x1000 has low 12 bits 0).
      {10, 0x1000, 9, 0,
       NameBytes(110).U32At(0, 9).InfoAt(4, 10, 8, name).GlyphAt(14, 96, 8, name)},
      // SetUserName_F8: the number only in parameter 2.
      {8, 0, 123456, 123456, NameBytes(48).UnitsAt(0, name, 24)},
      {12, 0, 4, 4, NameBytes(48).UnitsAt(0, name, 24)},
      {13, 545, 4, 4, NameBytes(48).UnitsAt(0, name, 24)},
      // SetUserName_F9V0.
      {9, 0, 3, 0, NameBytes(52).U32At(0, 3).UnitsAt(4, name, 24)},
      // SetUserName_F6 and SetUserName_F9V1: MakeNameGlyphEx, 24 cells.
      {6, 0, 3, 0,
       NameBytes(448)
           .U32At(0, 3)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 52, 24, name)
           .GlyphAt(64, 384, 24, name)},
      {9, 1, 3, 0,
       NameBytes(448)
           .U32At(0, 3)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 52, 24, name)
           .GlyphAt(64, 384, 24, name)},
      // SetUserName_F3 below version 274: UploadUserNameBlockPre274, MakeNameGlyph.
      {3, 273, 11, 0,
       NameBytes(418)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .InfoAt(8, 26, 24, name)
           .GlyphAt(34, 384, 24, name)},
      {13, 100, 11, 0,
       NameBytes(418)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .InfoAt(8, 26, 24, name)
           .GlyphAt(34, 384, 24, name)},
      // UploadUserNameBlock: family 13's 30 bytes, the 422 bytes of the others.
      {13, 274, 11, 0, NameBytes(30).U32At(0, 11).UnitsAt(4, name, 12)},
      {3, 274, 11, 0,
       NameBytes(422)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 26, 24, name)
           .GlyphAt(38, 384, 24, name)},
      {4, 545, 11, 0,
       NameBytes(422)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 26, 24, name)
           .GlyphAt(38, 384, 24, name)},
      {11, 0, 11, 0,
       NameBytes(422)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 26, 24, name)
           .GlyphAt(38, 384, 24, name)},
      {10, 0x0800, 11, 0,
       NameBytes(422)
           .U32At(0, 11)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 26, 24, name)
           .GlyphAt(38, 384, 24, name)},
      // The coded name field of family 10 with low 12 bits from 2048 and bit 0x1000.
      {10, 0x1800, 11, 0, NameBytes(56).U32At(0, 11).CodedFieldAt(8, 24, name)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    // On a write the block follows the command at once, and the terminal's reply comes only after
    // it.
    LinkScript()
        .Select(kMachine)
        .Command(283, 0, c.parameter2)
        .SendBulk(c.block)
        .Reply(1, 0)
        .Install();
    WideBstr text(name);
    EXPECT_EQ(_SetUserName1(kMachine, c.enroll, &text), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    // Empties the registry so that the next case can register kMachine with another family.
    Registry()->Clear();
  }
}

TEST_F(UserNames, FieldsCutLongNamesAndLeaveNoTerminatorWhenFull) {
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> block;
  };
  // Only family 8's field reaches the end of its block. Family 5's units end at 12 + 24 = 36 of
  // 108 bytes, and family 13's at 4 + 24 = 28 of 30, which leaves one zero unit.
  const Case cases[] = {
      {5, 0, NameBytes(108).U16At(0, 1).UnitsAt(12, kLong, 12)},  // 12 of 26
      {8, 0, NameBytes(48).UnitsAt(0, kLong, 24)},                // all 48 bytes, no terminator
      {13, 300, NameBytes(30).U32At(0, 1).UnitsAt(4, kLong, 12)},
  };
  for (const Case& c : cases) {
    Make(c.family, c.version);
    // Family 8's block has no room for the user number, so there it goes in parameter 2; the other
    // two carry it in the block and send 0.
    LinkScript()
        .Select(kMachine)
        .Command(283, 0, c.family == 8 ? 1 : 0)
        .SendBulk(c.block)
        .Reply(1, 0)
        .Install();
    WideBstr text(kLong);
    EXPECT_EQ(_SetUserName1(kMachine, 1, &text), 1) << c.family;
    EXPECT_SCRIPT_DONE();
    Registry()->Clear();
  }
}

TEST_F(UserNames, ABlankNameGoesOutAsZerosWithoutTheGlyphLibrary) {
  // Three spaces must act like an empty name, not like a name of three characters, which would
  // give a count of 3 and a sum of 96.
  for (const WideString& blank : {WideString(), W(u"   ")}) {
    DeviceContext& context = Make(6);
    LinkScript()
        .Select(kMachine)
        .Command(283, 0, 0)
        .SendBulk(NameBytes(448).U32At(0, 42))
        .Reply(1, 0)
        .Install();
    GlyphCallsReset();
    WideBstr text(blank);
    EXPECT_EQ(_SetUserName1(kMachine, 42, &text), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(GlyphCallCount(0), 0u) << "no text check and no glyph operation";
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
  // A null BSTR is blank too.
  Make(8);
  // Without a number in its block, family 8 sends 48 zero bytes for a blank name, and the 9 shows
  // only in parameter 2.
  LinkScript().Select(kMachine).Command(283, 0, 9).SendBulk(NameBytes(48)).Reply(1, 0).Install();
  BSTR none = nullptr;
  EXPECT_EQ(_SetUserName1(kMachine, 9, &none), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(UserNames, TheTextCheckRefusesANameBeforeAnythingIsSent) {
  // The stand-in refuses a name with a private-use character once it needs the check.
  const WideString refused = W(u"A\uE000");
  struct Case {
    uint32_t family, version;
    bool checked;
    uint32_t size;
  };
  // The check does not follow from the block's size: families 6 and 9 (version 1) both send 448
  // bytes, yet only family 6 is checked. Family 3 is checked at version 300 but not at 100.
  const Case cases[] = {
      {6, 0, true, 448},    {9, 1, false, 448},   {3, 300, true, 422}, {10, 0x1800, true, 56},
      {3, 100, false, 418}, {13, 300, false, 30}, {0, 0, false, 108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    GlyphCallsReset();
    if (c.checked) {
      LinkScript().Select(kMachine).Install();  // selected, then nothing
    } else {
      // An unchecked family sends the name in full. Only the block's length is compared here, as
      // the contents have their own test.
      LinkScript()
          .Select(kMachine)
          .Command(283, 0, c.family == 0 ? 5 : 0)
          .SendBulkOfLength(c.size)
          .Reply(1, 0)
          .Install();
    }
    WideBstr text(refused);
    EXPECT_EQ(_SetUserName1(kMachine, 5, &text), c.checked ? 0 : 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.checked ? 5u : 0u);
    // A checked family asks exactly once whether the text needs the check; the others never ask.
    EXPECT_EQ(GlyphCallCount(kGlyphTextNeedsCheck), c.checked ? 1u : 0u);
    Registry()->Clear();
  }
}

TEST_F(UserNames, EachFamilyReadsItsReplyBlock) {
  const WideString name = W(u"\u00C5sa \u0416\u4E2D");
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> block;
    WideString expected;
  };
  // ANSI fields end at their first NUL and lose trailing white space.
  std::vector<uint8_t> ansi10 = {'A', 'n', 'n', 'a', ' ', ' ', 0, 'x', 'y', 'z'};
  // Has no NUL at all, so the field's length must end the text before the spaces are trimmed.
  std::vector<uint8_t> ansi26(26, ' ');
  ansi26[0] = 'B', ansi26[1] = 'o';
  // The versions sit on the limits: family 10 reads 10 ANSI bytes at 0x07FF and 26 at 0x0800.
  // Names that fill their field, such as 13 units in 26 bytes, show that the reader stops at the
  // field's end without needing a terminator.
  const Case cases[] = {
      {0, 0, ansi10, W(u"Anna")},
      {2, 18, ansi10, W(u"Anna")},
      {10, 0x07FF, ansi10, W(u"Anna")},
      {3, 300, ansi26, W(u"Bo")},
      {4, 0, ansi26, W(u"Bo")},
      {10, 0x0800, ansi26, W(u"Bo")},
      {5, 0, NameBytes(24).UnitsAt(0, name, 12), name},
      {8, 0, NameBytes(48).UnitsAt(0, kLong, 24), kLong.substr(0, 24)},
      {9, 0, NameBytes(48).UnitsAt(0, name, 24), name},
      {13, 545, NameBytes(48).UnitsAt(0, name, 24), name},
      // Family 6's 25th unit is never part of the name.
      {6, 0, NameBytes(50).UnitsAt(0, kLong, 25), kLong.substr(0, 24)},
      {9, 1, NameBytes(50).UnitsAt(0, name, 25), name},
      // Family 13: 13 units with no terminator.
      {13, 300, NameBytes(26).UnitsAt(0, kLong, 13), kLong.substr(0, 13)},
      {10, 0x1800, NameBytes(48).CodedFieldAt(0, 24, kLong), kLong.substr(0, 24)},
      {10, 0x1800, NameBytes(48).CodedFieldAt(0, 24, name), name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    // On a read the order is reversed: the reply comes first and the block after it. The user
    // number is in parameter 2 for every family.
    LinkScript().Select(kMachine).Command(282, 0, 77).Reply(1, 0).ReceiveData(c.block).Install();
    BSTR text = nullptr;
    EXPECT_EQ(_GetUserName1(kMachine, 77, &text), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    // The length is taken from the BSTR itself, so padding or a NUL left behind the name would
    // fail the comparison.
    EXPECT_EQ(WideString(text, SysStringLen(text)), c.expected);
    SysFreeString(text);
    Registry()->Clear();
  }
}

TEST_F(UserNames, ThePlainFormsTakeTheMachineFromTheSecondParameter) {
  // If the call used the first parameter, machine 3 would be selected and the script, which
  // expects kMachine, would not match.
  Make(8, 0, 3);  // another registered machine, named by the first parameter
  DeviceContext& context = Make(8);
  LinkScript()
      .Select(kMachine)
      .Command(282, 0, 5)
      .Reply(1, 0)
      .ReceiveData(NameBytes(48).UnitsAt(0, W(u"Eve"), 24))
      .Install();
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_I4;  // a former content that is not freed
  EXPECT_EQ(_GetUserName(3, kMachine, 5, 3, &name), 1);
  EXPECT_SCRIPT_DONE();
  // An ASSERT, because the lines below read and free bstrVal, which is valid only for VT_BSTR.
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(WideString(name.bstrVal), W(u"Eve"));
  VariantClear(&name);

  LinkScript()
      .Select(kMachine)
      .Command(283, 0, 5)
      .SendBulk(NameBytes(48).UnitsAt(0, W(u"Eve"), 24))
      .Reply(1, 0)
      .Install();
  WideBstr eve(W(u"Eve"));
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_BSTR;
  // The VARIANT only borrows the string. eve frees it, so VariantClear must not be called on it.
  in.bstrVal = eve.get();
  EXPECT_EQ(_SetUserName(3, kMachine, 5, 3, &in), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);

  // A VARIANT of another type returns 0 before the lookup: nothing stored, no link call.
  LinkScript().Install();
  context.lastError = 9;
  // Only the type tag changes; the string pointer stays in place, so the refusal rests on the tag
  // alone.
  in.vt = VT_I4;
  EXPECT_EQ(_SetUserName(0, kMachine, 5, 0, &in), 0);
  EXPECT_EQ(context.lastError, 9u);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

TEST_F(UserNames, RefusedArgumentsSendNothing) {
  struct Case {
    uint32_t family, enroll;
  };
  // The upper limit depends on the family: 65536 is refused for families 0, 5 and 9, while family
  // 8 takes larger numbers (123456 in the block test) and refuses 100000000. Zero is refused for
  // families 0 and 8.
  for (const Case c : {Case{0, 0}, Case{0, 65536}, Case{5, 65536}, Case{9, 65536}, Case{8, 0},
                       Case{8, 100000000}}) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.enroll);
    DeviceContext& context = Make(c.family);
    LinkScript().Install();
    BSTR out = nullptr;
    WideBstr name(W(u"x"));
    EXPECT_EQ(_GetUserName1(kMachine, c.enroll, &out), 0);
    EXPECT_EQ(context.lastError, 4u);
    // Reset between the calls, or the 4 left by the read would hide a write that stores nothing.
    context.lastError = 0;
    EXPECT_EQ(_SetUserName1(kMachine, c.enroll, &name), 0);
    EXPECT_EQ(context.lastError, 4u);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
    EXPECT_EQ(out, nullptr);
    Registry()->Clear();
  }
  // Null outputs and name pointers.
  DeviceContext& context = Make(8);
  LinkScript().Install();
  EXPECT_EQ(_GetUserName1(kMachine, 1, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
  context.lastError = 0;
  EXPECT_EQ(_GetUserName(0, kMachine, 1, 0, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
  context.lastError = 0;
  EXPECT_EQ(_SetUserName1(kMachine, 1, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
  context.lastError = 0;
  EXPECT_EQ(_SetUserName(0, kMachine, 1, 0, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  // An unregistered number: nothing stored anywhere.
  context.lastError = 0;
  BSTR out = nullptr;
  EXPECT_EQ(_GetUserName1(99, 1, &out), 0);
  // kMachine stands in the first and last parameters and 99 in the second. The null output would
  // otherwise store 4, so the 0 checked below shows that no error reached kMachine's context.
  EXPECT_EQ(_GetUserName(kMachine, 99, 1, kMachine, nullptr), 0);
  EXPECT_EQ(context.lastError, 0u);
}

TEST_F(UserNames, EveryStepOfBothExchangesFailsCleanly) {
  DeviceContext& context = Make(8);
  LinkScript read;
  // Holds the whole successful exchange; the faults are then applied to its steps.
  read.Select(kMachine).Command(282, 0, 5).Reply(1, 0).ReceiveData(
      NameBytes(48).UnitsAt(0, W(u"x"), 24));
  BSTR out = nullptr;
  // Wherever the fault falls, the call must return 0, store the error that belongs to the failed
  // operation and leave the output null.
  ForEachLinkFault(
      read, [&] { EXPECT_EQ(_GetUserName1(kMachine, 5, &out), 0); },
      [&](size_t, uint32_t op) {
        EXPECT_EQ(context.lastError, FailureErrorFor(op));
        EXPECT_EQ(out, nullptr);
      });
  LinkScript write;
  write.Select(kMachine)
      .Command(283, 0, 5)
      .SendBulk(NameBytes(48).UnitsAt(0, W(u"x"), 24))
      .Reply(1, 0);
  WideBstr name(W(u"x"));
  ForEachLinkFault(
      write, [&] { EXPECT_EQ(_SetUserName1(kMachine, 5, &name), 0); },
      [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
  // A refusal, also one with only bit 16 set, leaves 5; the read then receives no block.
  for (const uint32_t status : {0u, 0x10000u}) {
    // No data step is scripted, so a read that went on after the refusal would not match. 0x10000
    // is not zero as a whole, but its low 16 bits are, and it must count as a refusal.
    LinkScript().Select(kMachine).Command(282, 0, 5).Reply(status, 0).Install();
    EXPECT_EQ(_GetUserName1(kMachine, 5, &out), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
    // The block still goes out, since the terminal's refusal arrives only after it.
    LinkScript()
        .Select(kMachine)
        .Command(283, 0, 5)
        .SendBulkOfLength(48)
        .Reply(status, 0)
        .Install();
    EXPECT_EQ(_SetUserName1(kMachine, 5, &name), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
  }
  EXPECT_EQ(out, nullptr);
}

TEST_F(UserNames, AReadWhoseNameCannotBeAllocatedFails) {
  DeviceContext& context = Make(8);
  BSTR out = nullptr;
  // Declared outside because one lambda makes the call and the other checks it; -1 is neither of
  // the expected results.
  int32_t result = -1;
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) {
        // Each run needs a null output and a fresh script, as the run before may have set the one
        // and used up the other.
        out = nullptr;
        LinkScript()
            .Select(kMachine)
            .Command(282, 0, 5)
            .Reply(1, 0)
            .ReceiveData(NameBytes(48).UnitsAt(0, W(u"x"), 24))
            .Install();
        result = _GetUserName1(kMachine, 5, &out);
      },
      [&](uint32_t call) {
        // Call 0 is the run in which no allocation fails: it returns 1 with a name. In the other
        // runs the exchange itself is fine, and the failed allocation alone gives 0, lastError 5
        // and a null output.
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        EXPECT_EQ(context.lastError, call == 0 ? 0u : 5u);
        EXPECT_EQ(out == nullptr, call != 0);
        // SysFreeString ignores null, so the failed runs need no test of their own.
        SysFreeString(out);
      });
}

}  // namespace
