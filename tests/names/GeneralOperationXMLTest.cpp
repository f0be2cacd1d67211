// _GeneralOperationXML, exchange by exchange: command 512 with the request and the answer, the
// "NameInfo" record of a "SetUserName" request and the "UserName" of a "GetUserName" answer for
// the families that need them, and the checks of "MachineID".
#include <memory>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "tests/names/NameBytes.h"
#include "tests/support/ContextTest.h"
#include "tests/support/FieldErrorTrap.h"
#include "tests/support/ResourceFaults.h"

namespace {

class GeneralOperation : public ContextTest {};

std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The request as it goes out (an odd text with its terminating 0 byte) and the terminal's
// answer.
LinkScript Exchange512(uint32_t machine, const std::string& request, const std::string& answer) {
  std::vector<uint8_t> sent = Bytes(request);
  if (sent.size() % 2 == 1) sent.push_back(0);
  LinkScript s;
  s.Select(machine).Command(512, 0, static_cast<uint32_t>(sent.size())).Reply(1, 0);
  s.SendBulk(sent).Reply(1, 0).Reply(1, static_cast<uint32_t>(answer.size()));
  s.ReceiveBulk(Bytes(answer));
  return s;
}

const std::string kMachineField = Field("MachineID", "7");

TEST_F(GeneralOperation, TheRequestGoesOutAndTheAnswerReplacesIt) {
  DeviceContext& context = Make(8);
  const std::string answer = Field("RESULT", "1") + Field("UserNameA", "4142");
  // Odd and even requests; a family without a name fix passes even "GetUserName" unchanged.
  for (const std::string& request :
       {kMachineField + Field("REQUEST", "GetUserName"), kMachineField + Field("R", "12")}) {
    SCOPED_TRACE(request.size());
    Exchange512(kMachine, request, answer).Install();
    HostDocument document(request);
    EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(document.text(), answer);
    EXPECT_EQ(context.lastError, 0u);
  }
  // An answer of no bytes gives an empty document; its text ends at its first 0 byte.
  for (const std::string& bytes : {std::string(), std::string("<A>1</A>\0<B>2</B>", 17)}) {
    Exchange512(kMachine, kMachineField, bytes).Install();
    HostDocument document(kMachineField);
    EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(document.text(), bytes.empty() ? "" : "<A>1</A>");
  }
}

TEST_F(GeneralOperation, MachineIdSelectsARegisteredTerminal) {
  // The request's "MachineID" 7 with the export's machine number 3: the exchange goes to 7, with
  // 3's family and lastError.
  Make(8, 0, kMachine);
  DeviceContext& three = Make(13, 0, 3);
  const std::string request = Field("MachineID", "7") + Field("REQUEST", "Other");
  Exchange512(kMachine, request, Field("OK", "1")).Install();
  HostDocument document(request);
  EXPECT_EQ(_GeneralOperationXML(3, &document), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(three.lastError, 0u);

  struct Case {
    const char* what;
    std::string request;
    uint32_t lastError;
  };
  const Case cases[] = {
      {"missing", Field("REQUEST", "Other"), 5},
      {"only the opening tag", "<MachineID>7" + Field("REQUEST", "Other"), 5},
      {"reversed tags", "</MachineID><MachineID>7" + Field("REQUEST", "Other"), 5},
      {"20 characters", Field("MachineID", "00000000000000000007") + Field("REQUEST", "Other"), 5},
      {"a number no host connected", Field("MachineID", "8") + Field("REQUEST", "Other"), 4},
      {"no number", Field("MachineID", "x") + Field("REQUEST", "Other"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkScript().Install();
    three.lastError = 9;
    HostDocument untouched(c.request);
    const BSTR before = untouched.get();
    EXPECT_EQ(_GeneralOperationXML(3, &untouched), 0);
    EXPECT_EQ(ScriptedLinkCallCount(), 0u) << "nothing selected or sent";
    EXPECT_EQ(three.lastError, c.lastError);
    EXPECT_EQ(untouched.get(), before);
  }
  // 19 characters are read.
  const std::string nineteen = Field("MachineID", "0000000000000000007") + Field("REQUEST", "X");
  Exchange512(kMachine, nineteen, "").Install();
  HostDocument document19(nineteen);
  EXPECT_EQ(_GeneralOperationXML(3, &document19), 1);
  EXPECT_SCRIPT_DONE();
  // A null document pointer.
  EXPECT_EQ(_GeneralOperationXML(3, nullptr), 0);
  EXPECT_EQ(three.lastError, 4u);
  EXPECT_EQ(_GeneralOperationXML(99, &document19), 0);
}

TEST_F(GeneralOperation, SetUserNameGainsTheFamilysNameRecord) {
  // Family 13: the 30-byte record, the name's first 12 units at byte 4.
  const std::string abc = Hex(NameBytes(6).UnitsAt(0, W(u"ABC"), 3));
  const std::string request =
      kMachineField + Field("REQUEST", "SetUserName") + Field("UserName", abc);
  const std::string answer = Field("RESULT", "1");
  struct Case {
    uint32_t family, version;
    std::string sent;
  };
  const WideString name = W(u"ABC");
  const Case cases[] = {
      {13, 0, request + Field("NameInfo", Hex(NameBytes(30).UnitsAt(4, name, 12)))},
      {3, 786,
       request + Field("NameInfo", Hex(NameBytes(422)
                                           .Word1At(4, 24, name)
                                           .Word2At(8, 24, name)
                                           .InfoAt(12, 26, 24, name)
                                           .GlyphAt(38, 384, 24, name)))},
      {3, 787, request},  // no record for another version
      {2, 18, request},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    Exchange512(kMachine, c.sent, answer).Install();
    HostDocument document(request);
    EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(document.text(), answer);
    EXPECT_EQ(context.lastError, 0u);
    Registry()->Clear();
  }
  // A name that the text check refuses goes out without a record.
  Make(3, 786);
  const std::string refused =
      kMachineField + Field("REQUEST", "SetUserName") +
      Field("UserName", Hex(NameBytes(4).UnitsAt(0, W(u"\u00E9\uE000"), 2)));
  Exchange512(kMachine, refused, answer).Install();
  HostDocument document(refused);
  EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
  EXPECT_SCRIPT_DONE();
}

TEST_F(GeneralOperation, GetUserNameAnswersGainTheNameInUtf16) {
  const std::string request = kMachineField + Field("REQUEST", "GetUserName");
  // "UserNameA": ABC and zeros, as ANSI bytes or as UTF-16LE units.
  const std::string ansi = Hex(Bytes(std::string("ABC\0\0\0\0\0\0\0", 10)));
  const std::string wide = Hex(NameBytes(26).UnitsAt(0, W(u"ABC"), 13));
  struct Case {
    uint32_t family, version;
    std::string userNameA;
    size_t units;
  };
  const Case cases[] = {
      {2, 18, ansi, 10},
      {3, 786, ansi, 26},
      {13, 0, wide, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    // The answer's own "UserName" stays first, where a reader finds it.
    const std::string answer = Field("UserName", "00") + Field("UserNameA", c.userNameA);
    Exchange512(kMachine, request, answer).Install();
    HostDocument document(request);
    EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(document.text(),
              answer + Field("UserName", Hex(NameBytes(2 * c.units).UnitsAt(0, W(u"ABC"), 3))));
    EXPECT_EQ(context.lastError, 0u);

    // Without "UserNameA", or with a malformed one: 0, lastError 5, the request stays.
    for (const std::string& bad : {Field("RESULT", "1"), Field("UserNameA", "414")}) {
      Exchange512(kMachine, request, bad).Install();
      HostDocument kept(request);
      const BSTR before = kept.get();
      EXPECT_EQ(_GeneralOperationXML(kMachine, &kept), 0);
      EXPECT_SCRIPT_DONE();
      EXPECT_EQ(kept.get(), before);
      EXPECT_EQ(context.lastError, 5u);
    }
    Registry()->Clear();
  }
  // Family 13 reads at most 13 units and stops at the first 0 unit.
  Make(13);
  const WideString thirteen = W(u"\u0416\u4E2Dabcdefghijklmnop");
  const std::string answer = Field("UserNameA", Hex(NameBytes(30).UnitsAt(0, thirteen, 15)));
  Exchange512(kMachine, request, answer).Install();
  HostDocument document(request);
  EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 1);
  EXPECT_EQ(document.text(),
            answer + Field("UserName", Hex(NameBytes(52).UnitsAt(0, thirteen, 13))));
}

TEST_F(GeneralOperation, AMissingRequestNameRaisesTheFieldError) {
  const std::string noRequest = kMachineField + Field("UserName", "4100");
  const std::string noName =
      kMachineField + Field("REQUEST", "SetUserName") + Field("UserName", "410");
  // Families 13 and 3 with 786: before anything is sent, lastError as it was.
  for (const std::string& request : {noRequest, noName}) {
    for (const uint32_t family : {13u, 3u}) {
      DeviceContext& context = Make(family, family == 3 ? 786 : 0);
      context.lastError = 9;
      LinkScript().Install();
      HostDocument document(request);
      const BSTR before = document.get();
      int32_t result = -1;
      EXPECT_EQ(TrapFieldError([&] { result = _GeneralOperationXML(kMachine, &document); }),
                kXMLFieldError);
      if (FieldErrorReturns()) {
        EXPECT_EQ(result, 0);
      }
      EXPECT_EQ(ScriptedLinkCallCount(), 0u);
      EXPECT_EQ(context.lastError, 9u);
      EXPECT_EQ(document.get(), before);
      Registry()->Clear();
    }
  }
  // Family 2 with 18: after the exchange, lastError 5, the request stays.
  DeviceContext& context = Make(2, 18);
  Exchange512(kMachine, noRequest, Field("UserNameA", "41")).Install();
  HostDocument document(noRequest);
  const BSTR before = document.get();
  EXPECT_EQ(TrapFieldError([&] { _GeneralOperationXML(kMachine, &document); }), kXMLFieldError);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(document.get(), before);
  // The operation left no lock behind: the next exchange runs.
  Exchange512(kMachine, kMachineField + Field("REQUEST", "X"), "").Install();
  HostDocument next(kMachineField + Field("REQUEST", "X"));
  EXPECT_EQ(_GeneralOperationXML(kMachine, &next), 1);
}

TEST_F(GeneralOperation, EveryStepFailsCleanly) {
  DeviceContext& context = Make(13);
  const std::string request = kMachineField + Field("REQUEST", "GetUserName");
  const LinkScript script = Exchange512(kMachine, request, Field("UserNameA", "4100"));
  HostDocument document(request);
  const BSTR before = document.get();
  ForEachLinkFault(
      script, [&] { EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 0); },
      [&](size_t, uint32_t op) {
        EXPECT_EQ(context.lastError, FailureErrorFor(op));
        EXPECT_EQ(document.get(), before);
      });
  // Each of the three replies refused, also with only bit 16 set.
  for (size_t refused = 0; refused < 3; ++refused) {
    LinkScript s;
    s.Select(kMachine).Command(512, 0, static_cast<uint32_t>(request.size()));
    s.Reply(refused == 0 ? 0x10000 : 1, 0);
    if (refused > 0)
      s.SendBulkOfLength(static_cast<uint32_t>(request.size())).Reply(refused == 1 ? 0 : 1, 0);
    if (refused > 1) s.Reply(0, 10);
    s.Install();
    EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 0) << refused;
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
  }
  // An answer announced longer than 16,000,000 bytes is not received.
  LinkScript s;
  s.Select(kMachine).Command(512, 0, static_cast<uint32_t>(request.size())).Reply(1, 0);
  s.SendBulkOfLength(static_cast<uint32_t>(request.size())).Reply(1, 0).Reply(1, 16000001);
  s.Install();
  EXPECT_EQ(_GeneralOperationXML(kMachine, &document), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 3u);
  EXPECT_EQ(document.get(), before);
}

}  // namespace

namespace {

// The answer's BSTR, and a NameInfo or glyph field's, that cannot be had: 0, the document as it
// was, lastError as stored before.
TEST_F(GeneralOperation, ABstrThatCannotBeHadLeavesTheDocument) {
  DeviceContext& context = Make(13);
  const std::string request = kMachineField + Field("REQUEST", "GetUserName");
  std::vector<std::unique_ptr<HostDocument>> documents;
  BSTR before = nullptr;
  int32_t result = -1;
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) {
        Exchange512(kMachine, request, Field("UserNameA", "4100")).Install();
        documents.push_back(std::make_unique<HostDocument>(request));
        before = documents.back()->get();
        result = _GeneralOperationXML(kMachine, &*documents.back());
      },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        EXPECT_EQ(context.lastError, call == 0 ? 0u : 5u);
        EXPECT_EQ(documents.back()->get() == before, call != 0);
      });

  HostDocument records;
  WideBstr name(W(u"A"));
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) {
        before = records.get();
        result = _XML_AddBinaryNameGlyph(kMachine, &records, &name);
      },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        EXPECT_EQ(records.get() == before, call != 0);
      });

  HostDocument glyphs;
  ForEachResourceFault(
      FaultSite::BstrAllocation,
      [&](uint32_t) {
        before = glyphs.get();
        result = _XML_AddBinaryGlyph(&glyphs, ORVEX_W("A"), 2, 2, nullptr);
      },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        EXPECT_EQ(glyphs.get() == before, call != 0);
      });
}

}  // namespace
