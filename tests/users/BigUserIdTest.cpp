// The big user id as text through its exports: commands 498 and 499, the local-only forms, the
// choice of the first present text, and the faults.
#include <functional>
#include <string>

#include "ORVEXDLL.h"
#include "core/LittleEndian.h"
#include "tests/support/ContextTest.h"
#include "tests/support/HostStrings.h"
#include "tests/support/ResourceFaults.h"

namespace {

// Lays the id out as it travels: word 0 first, and each word low byte first. The id 1000 becomes
// E8 03 00 00 followed by twelve zero bytes.
std::vector<uint8_t> IdBytes(const UInt128& id) {
  return Le32({id.words[0], id.words[1], id.words[2], id.words[3]});
}

// Owns the three strings that a get hands out and frees them at the end of its scope. The export
// writes through the addresses of the fields, so a Texts that is filled twice needs a Reset in
// between to free the first strings.
struct Texts {
  BSTR decimal = nullptr, hexadecimal = nullptr, base36 = nullptr;
  ~Texts() { Reset(); }
  void Reset() {
    for (BSTR* text : {&decimal, &hexadecimal, &base36}) {
      // SysFreeString does nothing on null, and the null stored after it keeps a second Reset,
      // such as the destructor's, from freeing the same string again.
      SysFreeString(*text);
      *text = nullptr;
    }
  }
  std::string Joined() const {
    return Narrow(decimal) + " " + Narrow(hexadecimal) + " " + Narrow(base36);
  }
};

class BigUserId : public ContextTest {};

TEST_F(BigUserId, GetFetchesTheTerminalsIdAndFormsThreeTexts) {
  DeviceContext& context = Make(12);
  const UInt128 id{{1000, 0, 0, 0}};
  LinkScript().Select(kMachine).Command(498, 0, 0).Reply(1, 77).ReceiveData(IdBytes(id)).Install();
  Texts t;
  EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 0, &t.decimal, &t.hexadecimal, &t.base36), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  // 1000 is 3 * 256 + 14 * 16 + 8, so 3E8, and 27 * 36 + 28, where the base 36 digits 27 and 28
  // are R and S.
  EXPECT_EQ(t.Joined(), "1000 3E8 RS");
  EXPECT_EQ(context.lastBigUserId, id);
}

TEST_F(BigUserId, LocalOnlyFormsTheTextsWithoutAnExchange) {
  struct Case {
    UInt128 id;
    const char* texts;
  };
  const Case cases[] = {
      {UInt128{}, "0 0 0"},
      {UInt128{{255, 0, 0, 0}}, "255 FF 73"},
      {UInt128{{36, 0, 0, 0}}, "36 24 10"},
      {UInt128{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
       "340282366920938463463374607431768211455 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF "
       "F5LXX1ZZ5PNORYNQGLHZMSP33"},
  };
  DeviceContext& context = Make(12);
  for (const Case& c : cases) {
    context.lastBigUserId = c.id;
    // An old error is planted so that the 0 expected below must come from the call.
    context.lastError = 3;
    LinkScript().Install();
    Texts t;
    EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 1, &t.decimal, &t.hexadecimal, &t.base36), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(t.Joined(), c.texts);
  }
  // The VARIANT form: each output becomes a VT_BSTR, whatever it held (not cleared).
  context.lastBigUserId = UInt128{{255, 0, 0, 0}};
  VARIANT v[3];
  for (VARIANT& x : v) {
    VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = 9;
  }
  EXPECT_EQ(_GetLastBigUserId_AsString(kMachine, 1, &v[0], &v[1], &v[2]), 1);
  EXPECT_EQ(v[0].vt, VT_BSTR);
  EXPECT_EQ(Narrow(v[0].bstrVal) + Narrow(v[1].bstrVal) + Narrow(v[2].bstrVal), "255FF73");
  for (VARIANT& x : v)
    VariantClear(&x);
}

TEST_F(BigUserId, ARefusedOrFailedGetLeavesZeroAndTheOutputs) {
  DeviceContext& context = Make(12);
  const LinkScript full =
      LinkScript().Select(kMachine).Command(498, 0, 0).Reply(1, 0).ReceiveData(Le32({1, 2, 3, 4}));
  Texts t;
  ForEachLinkFault(
      full,
      [&] {
        // The id is set to fives before each run, so the zero found afterwards shows that the
        // failing get cleared it and did not merely leave it alone.
        context.lastBigUserId = UInt128{{5, 5, 5, 5}};
        EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 0, &t.decimal, &t.hexadecimal, &t.base36),
                  0);
      },
      [&](size_t, uint32_t op) {
        EXPECT_EQ(context.lastError, FailureErrorFor(op));
        EXPECT_EQ(context.lastBigUserId, UInt128{});
        // t is shared by the runs, so a string written by one of them would still be here in the
        // checks of those after it.
        EXPECT_EQ(t.decimal, nullptr);
      });
  context.lastBigUserId = UInt128{{5, 5, 5, 5}};
  LinkScript().Select(kMachine).Command(498, 0, 0).Reply(0, 0).Install();
  EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 0, &t.decimal, &t.hexadecimal, &t.base36), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.lastBigUserId, UInt128{});
  EXPECT_EQ(t.decimal, nullptr);
  // A null output: 4, nothing selected.
  LinkScript().Install();
  EXPECT_EQ(_GetLastBigUserId_AsString1(kMachine, 0, &t.decimal, nullptr, &t.base36), 0);
  EXPECT_EQ(_GetLastBigUserId_AsString(kMachine, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 4u);
}

TEST_F(BigUserId, AStringThatCannotBeMadeFailsTheGet) {
  DeviceContext& context = Make(12);
  context.lastBigUserId = UInt128{{36, 0, 0, 0}};
  Texts t;
  int32_t result = -1;
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) {
        // lastError is set to 6 before each run: success turns it into 0, while a failed string
        // leaves the 6 in place.
        context.lastError = 6;
        result = _GetLastBigUserId_AsString1(kMachine, 1, &t.decimal, &t.hexadecimal, &t.base36);
      },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        EXPECT_EQ(context.lastError, call == 0 ? 0u : 6u);
        if (call == 0) {
          EXPECT_EQ(t.Joined(), "36 24 10");
          // Frees the clean run's strings and nulls the fields; otherwise the failing runs that
          // follow would find them there and the null checks would fail.
          t.Reset();
        } else {
          EXPECT_EQ(t.decimal, nullptr);  // none of the three handed out
          EXPECT_EQ(t.base36, nullptr);
        }
      });
}

TEST_F(BigUserId, SetTakesTheFirstPresentText) {
  // A text counts as absent in three ways: a null pointer to it, a null BSTR, or an empty BSTR.
  // The cases below mix them to show that the first text left is used.
  Bstr none;
  Bstr empty("");
  Bstr ten("10");
  Bstr hex("1F");
  Bstr letters("abc");
  Bstr big("340282366920938463463374607431768211456");
  struct Case {
    const char* what;
    BSTR *decimal, *hexadecimal, *base36;
    UInt128 value;
  };
  // The same "10" reads as 10 in the decimal place and as 36 in the base 36 place, so the value
  // tells which text was taken. 1F is 31.
  const Case cases[] = {
      {"decimal", &ten, &hex, &ten, UInt128{{10, 0, 0, 0}}},
      {"hexadecimal after a null and an empty text", nullptr, &hex, &ten, UInt128{{31, 0, 0, 0}}},
      {"base 36 after a null BSTR and an empty one", &none, &empty, &ten, UInt128{{36, 0, 0, 0}}},
      // A present text without a leading digit gives 0; the later ones are not used.
      {"decimal letters", &letters, &hex, &ten, UInt128{}},
      {"hexadecimal letters", nullptr, &letters, nullptr, UInt128{{0xABC, 0, 0, 0}}},
      {"2^128 wraps", &big, nullptr, nullptr, UInt128{}},
  };
  DeviceContext& context = Make(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context.lastBigUserId = UInt128{{7, 7, 7, 7}};
    LinkScript().Install();
    EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 1, c.decimal, c.hexadecimal, c.base36), 1);
    EXPECT_SCRIPT_DONE();  // local only: nothing selected or sent
    EXPECT_EQ(context.lastError, 0u);
    EXPECT_EQ(context.lastBigUserId, c.value);
  }
  // Nothing present: 0 with lastError 5, the id unchanged.
  LinkScript().Install();
  EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 0, nullptr, &none, &empty), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  // The zero here is what the last case, 2^128 wrapped around, left in the id.
  EXPECT_EQ(context.lastBigUserId, UInt128{});
  // The VARIANT form: a VARIANT that holds no string is no text.
  VARIANT number, text, absent;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 5;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // Borrowed from hex, which keeps it; text must therefore not go through VariantClear.
  text.bstrVal = hex.get();
  VariantInit(&absent);
  EXPECT_EQ(_SetLastBigUserId_AsString(kMachine, 1, &number, &text, nullptr), 1);
  EXPECT_EQ(context.lastBigUserId, (UInt128{{31, 0, 0, 0}}));
  EXPECT_EQ(_SetLastBigUserId_AsString(kMachine, 1, &number, &absent, nullptr), 0);
  EXPECT_EQ(context.lastError, 5u);
}

TEST_F(BigUserId, SetSendsTheValueWithCommand499) {
  DeviceContext& context = Make(12);
  // These 31 hexadecimal digits fill the id from its low end: the last eight give word 0, and the
  // first seven, 1234567, give word 3 with a leading zero.
  Bstr text("123456789ABCDEFFEDCBA9876543210");
  const UInt128 id{{0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567}};
  const LinkScript full =
      LinkScript().Select(kMachine).Command(499, 0, 0).SendData(IdBytes(id)).Reply(1, 0);
  full.Install();
  EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 0, nullptr, &text, nullptr), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 0u);
  // Refused, or failed at any step: the new value stays.
  LinkScript().Select(kMachine).Command(499, 0, 0).SendData(IdBytes(id)).Reply(0, 0).Install();
  // Cleared so that the id found after the refusal can only come from this call, not from the
  // successful set before it.
  context.lastBigUserId = UInt128{};
  EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 0, nullptr, &text, nullptr), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(context.lastBigUserId, id);
  ForEachLinkFault(
      full,
      [&] {
        context.lastBigUserId = UInt128{};
        EXPECT_EQ(_SetLastBigUserId_AsString1(kMachine, 0, nullptr, &text, nullptr), 0);
      },
      [&](size_t, uint32_t op) {
        EXPECT_EQ(context.lastError, FailureErrorFor(op));
        EXPECT_EQ(context.lastBigUserId, id);
      });
}

TEST_F(BigUserId, AUserIdFetchLeavesTheIdForALocalGet) {
  Make(12);
  const UInt128 id{{1, 2, 3, 0x40000000}};
  Bytes entry;
  // An entry of 20 bytes: the four words of the id, then four single bytes, all zero here.
  entry.U32(id.words[0]).U32(id.words[1]).U32(id.words[2]).U32(id.words[3]).U8(0).U8(0).U8(0).U8(0);
  LinkScript()
      .Select(kMachine)
      .Command(274, 0, 0)
      .Reply(1, 1)
      .Command(274, 1, 1)
      .Reply(1, 1)
      .ReceiveBulk(entry)
      .Select(kMachine)
      .Install();
  ASSERT_EQ(_ReadAllUserID(kMachine), 1);
  uint32_t enroll = 0;
  ASSERT_EQ(_GetAllUserID(kMachine, &enroll, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(enroll, 1u);
  Texts t;
  LinkScript().Install();
  ASSERT_EQ(_GetLastBigUserId_AsString1(kMachine, 1, &t.decimal, &t.hexadecimal, &t.base36), 1);
  EXPECT_SCRIPT_DONE();
  // Word 3 comes first in the text and each word after it is padded to eight digits: 40000000,
  // 00000003, 00000002, 00000001.
  EXPECT_EQ(Narrow(t.hexadecimal), "40000000000000030000000200000001");
}

}  // namespace
