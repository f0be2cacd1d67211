// The company-name and department-name exports, exchange by exchange: commands 284 and 285 with
// their blocks, 293 and 294 with the department's kind and index.
#include <string>

#include "ORVEXDLL.h"
#include "standins/LETTRAST/GlyphCalls.h"
#include "tests/names/NameBytes.h"
#include "tests/support/ContextTest.h"

namespace {

// The two fixtures add nothing to ContextTest. They only split the tests into two suites, so that
// a test filter can run either one alone.
class CompanyNames : public ContextTest {};
class DepartNames : public ContextTest {};

// The length is taken from the BSTR itself, not from a terminating 0, so a string returned with
// stray 0 units at its end compares unequal instead of passing.
WideString Text(BSTR text) {
  return WideString(text, SysStringLen(text));
}

// Each case makes a context of one family and scripts the whole exchange with the exact block
// expected, so a wrong byte, a missing step or an extra one fails the case.
TEST_F(CompanyNames, EachFamilyWritesItsBlock) {
  const WideString name = W(u"Caf\u00E9 \u0416\u4E2D");
  const WideString forty = W(u"0123456789012345678901234567890123456789");
  struct Case {
    uint32_t family;
    int32_t mode;
    WideString name;
    std::vector<uint8_t> block;
  };
  // The parts of the first form fill the block without a gap: the mode in bytes 0 and 1, 22 bytes
  // from 2, then 240 from 24, and 24 + 240 = 264. In the short form 64 bytes are 32 units, so the
  // name of 40 digits loses its last 8. A blank name is accepted there even in mode 1, where
  // family 0 refuses it.
  const Case cases[] = {
      // Family 0's form: the mode, and in mode 1 the glyph record of 20 cells.
      {0, 1, name, NameBytes(264).U16At(0, 1).InfoAt(2, 22, 20, name).GlyphAt(24, 240, 20, name)},
      {3, 0, name, NameBytes(264)},  // mode 0: zeros whatever the name
      {13, 0, WideString(), NameBytes(264)},
      // Families 5, 6, 7, 8 and 12: up to 32 units in either mode, no mode.
      {5, 0, name, NameBytes(64).UnitsAt(0, name, 32)},
      {12, 1, forty, NameBytes(64).UnitsAt(0, forty, 32)},
      {7, 1, W(u"  "), NameBytes(64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " mode " << c.mode);
    DeviceContext& context = Make(c.family);
    LinkScript().Select(kMachine).Command(285, 0, 0).SendBulk(c.block).Reply(1, 0).Install();
    WideBstr text(c.name);
    EXPECT_EQ(_SetCompanyName1(kMachine, c.mode, &text), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    // The next pass makes a context of another family, so the registry is emptied first.
    Registry()->Clear();
  }
}

TEST_F(CompanyNames, RefusedModesAndBlankNames) {
  DeviceContext& context = Make(0);
  WideBstr name(W(u"Acme"));
  // The values just outside the accepted modes 0 and 1. They are refused before the terminal is
  // even selected, hence the count of 0 link calls.
  for (const int32_t mode : {2, -1}) {
    LinkScript().Install();
    EXPECT_EQ(_SetCompanyName1(kMachine, mode, &name), 0);
    EXPECT_EQ(context.lastError, 4u);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u);
  }
  // Mode 1 with a blank name: selected, nothing sent.
  WideBstr spaces(W(u"   "));
  LinkScript().Select(kMachine).Install();
  EXPECT_EQ(_SetCompanyName1(kMachine, 1, &spaces), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 4u);
  // The VARIANT form: another type than VT_BSTR returns 0 before the lookup.
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The VARIANT only borrows the string that name holds. It must not go through VariantClear,
  // which would free the string.
  v.bstrVal = name.get();
  LinkScript()
      .Select(kMachine)
      .Command(285, 0, 0)
      .SendBulk(
          NameBytes(264).U16At(0, 1).InfoAt(2, 22, 20, W(u"Acme")).GlyphAt(24, 240, 20, W(u"Acme")))
      .Reply(1, 0)
      .Install();
  EXPECT_EQ(_SetCompanyName(kMachine, 1, &v), 1);
  EXPECT_SCRIPT_DONE();
  v.vt = VT_EMPTY;
  // The 9 is a marker that the export would overwrite if it got as far as the context. Finding it
  // unchanged shows that the type is checked first.
  context.lastError = 9;
  EXPECT_EQ(_SetCompanyName(kMachine, 1, &v), 0);
  EXPECT_EQ(context.lastError, 9u);
}

TEST_F(CompanyNames, ReadsInEachFamilysForm) {
  // Families 0 and 13 answer with 22 bytes of single-byte text. The space after "Acme" is there to
  // show that trailing blanks are dropped from the result. The other families answer with 32
  // bytes, which are 16 units.
  std::vector<uint8_t> ansi(22, 0);
  for (int i = 0; i < 4; ++i)
    ansi[i] = static_cast<uint8_t>("Acme"[i]);
  ansi[4] = ' ';
  const WideString forty = W(u"0123456789012345678901234567890123456789");
  struct Case {
    uint32_t family;
    std::vector<uint8_t> block;
    WideString expected;
  };
  const Case cases[] = {
      {0, ansi, W(u"Acme")},
      {13, ansi, W(u"Acme")},
      // Written with up to 32 units, read with at most 16.
      {8, NameBytes(32).UnitsAt(0, forty, 16), forty.substr(0, 16)},
      {6, NameBytes(32).UnitsAt(0, W(u"\u0416\u4E2D"), 16), W(u"\u0416\u4E2D")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    Make(c.family);
    LinkScript().Select(kMachine).Command(284, 0, 0).Reply(1, 0).ReceiveData(c.block).Install();
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(_GetCompanyName(kMachine, &v), 1);
    EXPECT_SCRIPT_DONE();
    // An assertion that ends the test, since bstrVal is meaningful only when the VARIANT holds a
    // string.
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(Text(v.bstrVal), c.expected);
    VariantClear(&v);
    Registry()->Clear();
  }
}

// Family 5 has the short forms, 32 bytes read and 64 written. ForEachLinkFault takes the complete
// script, a callback that makes the call and one that checks lastError against the operation that
// failed.
TEST_F(CompanyNames, EveryStepFailsCleanly) {
  DeviceContext& context = Make(5);
  LinkScript read;
  read.Select(kMachine).Command(284, 0, 0).Reply(1, 0).ReceiveData(NameBytes(32));
  BSTR out = nullptr;
  ForEachLinkFault(
      read, [&] { EXPECT_EQ(_GetCompanyName1(kMachine, &out), 0); },
      [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
  LinkScript write;
  write.Select(kMachine).Command(285, 0, 0).SendBulk(NameBytes(64)).Reply(1, 0);
  // A null name counts as blank and goes out as 64 zero bytes, so the script of the write matches
  // without any text.
  BSTR blank = nullptr;
  ForEachLinkFault(
      write, [&] { EXPECT_EQ(_SetCompanyName1(kMachine, 0, &blank), 0); },
      [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
  // Only bit 16 is set in this reply, and it still counts as a refusal. Code that tested the whole
  // value for nonzero would take it as success and go on to receive data.
  LinkScript().Select(kMachine).Command(284, 0, 0).Reply(0x10000, 0).Install();
  EXPECT_EQ(_GetCompanyName1(kMachine, &out), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DepartNames, KindAndIndexGoOutAsTheCommandsParameters) {
  // The value of parameter2 matters only in accepted rows, because a refused row sends no command.
  struct Case {
    uint32_t family, version;
    int32_t index, kind;
    bool read, accepted;
    uint32_t parameter2;
  };
  // Most rows sit on the edge of a range. For family 0, kind 0 ends at index 29 and kind 1 at 7;
  // for family 8 and its like, 100 is still accepted and 101 is not. Kind 0 sends the index as it
  // is and kind 1 sends it less one, so 7 goes out as 6. Index 0 of kind 1 therefore wraps to
  // 0xFFFFFFFF, which a read lets through.
  const Case cases[] = {
      {0, 0, 1, 1, true, true, 0},            // kind 1: index - 1
      {0, 0, 0, 1, true, true, 0xFFFFFFFFu},  // a read of kind 1, index 0: all bits set
      {0, 0, 0, 1, false, false, 0},          // refused for a write
      {0, 0, 29, 0, true, true, 29},         {0, 0, 30, 0, true, false, 0},
      {0, 0, 7, 1, false, true, 6},          {0, 0, 8, 1, true, false, 0},
      {0, 0, -1, 0, true, false, 0},         {0, 0, 1, 2, true, false, 0},
      {8, 0, 30, 0, true, true, 30},         {8, 0, 100, 1, false, true, 99},
      {12, 0, 101, 0, true, false, 0},       {13, 545, 100, 0, false, true, 100},
      {4, 545, 30, 0, true, false, 0},  // family 4 with 545 takes family 0's ranges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " index " << c.index << " kind "
                                    << c.kind << (c.read ? " read" : " write"));
    DeviceContext& context = Make(c.family, c.version);
    // This picks the 24-byte block in both directions. It is also true for family 4 with 545, but
    // that row is refused, so no size is taken from it.
    const bool f8 = c.family == 8 || c.family == 12 || c.version == 545;
    if (!c.accepted) {
      LinkScript().Install();
    } else if (c.read) {
      LinkScript()
          .Select(kMachine)
          .Command(293, static_cast<uint32_t>(c.kind), c.parameter2)
          .Reply(1, 0)
          .ReceiveData(std::vector<uint8_t>(f8 ? 24 : 26, 0))
          .Install();
    } else {
      // Only the length is given here; the bytes themselves are compared in
      // EachFamilyWritesItsBlock.
      LinkScript()
          .Select(kMachine)
          .Command(294, static_cast<uint32_t>(c.kind), c.parameter2)
          .SendBulkOfLength(f8 ? 24 : 418)
          .Reply(1, 0)
          .Install();
    }
    BSTR out = nullptr;
    BSTR none = nullptr;
    const int32_t result = c.read ? _GetDepartName(kMachine, c.index, c.kind, &out)
                                  : _SetDepartName(kMachine, c.index, c.kind, &none);
    EXPECT_EQ(result, c.accepted ? 1 : 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, c.accepted ? 0u : 4u);
    // SysFreeString accepts null, so writes and refused reads need no branch of their own.
    SysFreeString(out);
    Registry()->Clear();
  }
}

TEST_F(DepartNames, EachFamilyWritesItsBlock) {
  const WideString name = W(u"R&D \u00E9\u0416\u4E2D");
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> block;
  };
  // In the 418-byte form 4 bytes at 4, 26 at 8 and 384 at 34 reach exactly to the end. The
  // 422-byte form puts a second word at 8, which moves the rest up by 4. Bytes 0 to 3 stay 0 in
  // both, although the index is 3: it travels only in the command. Family 13 changes form between
  // versions 273 and 274, so both sides of that step are listed.
  const Case cases[] = {
      {0, 0,
       NameBytes(418).Word1At(4, 24, name).InfoAt(8, 26, 24, name).GlyphAt(34, 384, 24, name)},
      {13, 273,
       NameBytes(418).Word1At(4, 24, name).InfoAt(8, 26, 24, name).GlyphAt(34, 384, 24, name)},
      {13, 274, NameBytes(30).UnitsAt(4, name, 12)},
      {3, 274,
       NameBytes(422)
           .Word1At(4, 24, name)
           .Word2At(8, 24, name)
           .InfoAt(12, 26, 24, name)
           .GlyphAt(38, 384, 24, name)},
      {8, 0, NameBytes(24).UnitsAt(0, name, 12)},
      {3, 545, NameBytes(24).UnitsAt(0, name, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    LinkScript().Select(kMachine).Command(294, 0, 3).SendBulk(c.block).Reply(1, 0).Install();
    WideBstr text(name);
    EXPECT_EQ(_SetDepartName(kMachine, 3, 0, &text), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
  // The 422-byte block runs the text check.
  DeviceContext& context = Make(3, 300);
  // Nothing is scripted after the selection, so the text must be refused before command 294 goes
  // out. The error is 5, whereas a refused index gives 4.
  LinkScript().Select(kMachine).Install();
  WideBstr refused(W(u"\u00E9\uE123"));
  EXPECT_EQ(_SetDepartName(kMachine, 3, 0, &refused), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
}

TEST_F(DepartNames, ReadsInEachFamilysFormAndTakesValue1AsNoName) {
  // The name has 15 units, more than any block here holds, so the blocks carry no terminating 0
  // and the read has to stop at the block's end: after "a" with 13 units, after "9" with 12.
  const WideString name = W(u"\u0416\u4E2D0123456789abc");
  std::vector<uint8_t> ansi(26, 0);
  ansi[0] = 'H', ansi[1] = 'R', ansi[2] = '\t';
  struct Case {
    uint32_t family, version;
    std::vector<uint8_t> block;
    WideString expected;
  };
  const Case cases[] = {
      {0, 0, ansi, W(u"HR")},
      {13, 300, NameBytes(26).UnitsAt(0, name, 13), name.substr(0, 13)},
      {8, 0, NameBytes(24).UnitsAt(0, name, 12), name.substr(0, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    Make(c.family, c.version);
    LinkScript().Select(kMachine).Command(293, 0, 2).Reply(1, 0).ReceiveData(c.block).Install();
    BSTR out = nullptr;
    EXPECT_EQ(_GetDepartName(kMachine, 2, 0, &out), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(Text(out), c.expected);
    SysFreeString(out);
    Registry()->Clear();
  }
  DeviceContext& context = Make(0);
  // Refused with the value 1: no name, success. Refused with 0: failure with 5.
  LinkScript().Select(kMachine).Command(293, 0, 2).Reply(0, 1).Install();
  BSTR out = nullptr;
  EXPECT_EQ(_GetDepartName(kMachine, 2, 0, &out), 1);
  EXPECT_SCRIPT_DONE();
  // Success without a name gives an empty string that the caller must free, not a null pointer.
  // Null is what a failure leaves.
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(SysStringLen(out), 0u);
  EXPECT_EQ(context.lastError, 0u);
  SysFreeString(out);
  out = nullptr;
  LinkScript().Select(kMachine).Command(293, 0, 2).Reply(0, 0).Install();
  EXPECT_EQ(_GetDepartName(kMachine, 2, 0, &out), 0);
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(out, nullptr);
  // Every failing step: the block's failure after a reply of value 1 is still no name.
  for (const uint32_t value : {0u, 1u}) {
    LinkScript read;
    read.Select(kMachine).Command(293, 0, 2).Reply(1, value).ReceiveData(ansi);
    ForEachLinkFault(
        read,
        [&] {
          // The check below frees the string, so the pointer is reset before each run; otherwise a
          // failing call that leaves it alone would have it freed twice.
          out = nullptr;
          _GetDepartName(kMachine, 2, 0, &out);
        },
        [&](size_t, uint32_t op) {
          // The one fault that still counts as success: the reply had already said that there is
          // no name, so the lost block does not matter. That is why the call's result is not
          // compared above.
          const bool noName = op == kOpReceiveData && value == 1;
          EXPECT_EQ(context.lastError, noName ? 0u : FailureErrorFor(op));
          EXPECT_EQ(out != nullptr, noName);
          SysFreeString(out);
        });
  }
  LinkScript write;
  write.Select(kMachine).Command(294, 0, 2).SendBulkOfLength(418).Reply(1, 0);
  BSTR none = nullptr;
  ForEachLinkFault(
      write, [&] { EXPECT_EQ(_SetDepartName(kMachine, 2, 0, &none), 0); },
      [&](size_t, uint32_t op) { EXPECT_EQ(context.lastError, FailureErrorFor(op)); });
}

}  // namespace
