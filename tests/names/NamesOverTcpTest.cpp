// The names end to end: connect to the terminal simulator over loopback TCP, write names with
// accented Latin, Cyrillic and CJK characters in every family's form and read them back, and
// pass "SetUserName" and "GetUserName" requests through the general XML operation.
#include <string>

#include "ORVEXDLL.h"
#include "tests/names/HostCharset.h"
#include "tests/names/NameBytes.h"
#include "tests/standins/LoopbackTerminal.h"
#include "tests/support/HostStrings.h"

namespace {

constexpr uint32_t kMachine = 41;

class NamesOverTcp : public OverLoopback {
 protected:
  void TearDown() override {
    _DisconnectAll();
    OverLoopback::TearDown();
  }

  // A terminal of the family and version, connected as kMachine.
  void Connect(uint32_t family, uint32_t version) {
    TerminalConfig config;
    config.family = family;
    config.version = version;
    config.names.charset = host_.charset();
    TerminalSimulator& terminal = StartTerminal(config);
    Bstr address("127.0.0.1");
    ASSERT_EQ(_ConnectTcpip(kMachine, &address, terminal.Port(), 0), 1);
    ASSERT_EQ(LastError(), 0u);
  }

  static uint32_t LastError() {
    uint32_t code = 99;
    _GetLastError(kMachine, &code);
    return code;
  }

  // Whether the host's code page holds Cyrillic and CJK in its ANSI fields.
  bool Wide() const { return host_.charset() == NameCharset::kUtf8; }

  HostCharset host_;
};

WideString Text(BSTR text) {
  return WideString(text, SysStringLen(text));
}

// A user-name form: what a name must fit to come back whole.
enum class Form {
  kGlyph8Ansi10,   // written as a glyph record of 8 cells, read as 10 ANSI bytes
  kGlyph24Ansi26,  // a glyph record of 24 cells, read as 26 ANSI bytes
  kUnits12,        // at most 12 UTF-16 units both ways (family 13 writes 12, reads 13)
  kUnits24,        // 24 units both ways, or a 24-cell glyph record read as 24 units
};

WideString NameFor(Form form, bool wide) {
  switch (form) {
    case Form::kGlyph8Ansi10:  // at most 8 characters and 10 bytes
      return wide ? W(u"Zo\u00EB \u540D") : W(u"Zo\u00EB \u00C5se");
    case Form::kGlyph24Ansi26:  // 26 bytes
      return wide ? W(u"Zo\u00EB \u0416\u0430\u043D\u043D\u0430 \u540D\u524D")
                  : W(u"Zo\u00EB \u00C5ngstr\u00F6m");
    case Form::kUnits12:
      return W(u"Zo\u00EB \u0416\u0430\u043D\u043D\u0430 \u540D");
    case Form::kUnits24:
      return W(u"Zo\u00EB \u0416\u0430\u043D\u043D\u0430 \u540D\u524D \u00C5ngstr\u00F6m");
  }
  return {};
}

TEST_F(NamesOverTcp, UserNamesOfEveryFamilyFormComeBack) {
  struct Case {
    uint32_t family, version;
    Form form;
  };
  const Case cases[] = {
      {0, 0, Form::kGlyph8Ansi10},
      {2, 0, Form::kGlyph8Ansi10},
      {7, 3, Form::kGlyph8Ansi10},
      {9, 2, Form::kGlyph8Ansi10},
      {10, 0x0100, Form::kGlyph8Ansi10},  // the 110-byte block
      {3, 100, Form::kGlyph24Ansi26},     // the pre-274 block
      {3, 300, Form::kGlyph24Ansi26},
      {4, 300, Form::kGlyph24Ansi26},
      {11, 0, Form::kGlyph24Ansi26},
      {10, 0x0900, Form::kGlyph24Ansi26},
      {13, 300, Form::kUnits12},
      {13, 100, Form::kUnits12},
      {5, 0, Form::kUnits12},
      {8, 1, Form::kUnits24},
      {12, 0, Form::kUnits24},
      {3, 545, Form::kUnits24},
      {13, 545, Form::kUnits24},
      {6, 0, Form::kUnits24},
      {9, 0, Form::kUnits24},
      {9, 1, Form::kUnits24},
      {10, 0x1800, Form::kUnits24},  // the coded name field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    Connect(c.family, c.version);
    const WideString name = NameFor(c.form, Wide());
    WideBstr text(name);
    ASSERT_EQ(_SetUserName1(kMachine, 1234, &text), 1);
    BSTR read = nullptr;
    ASSERT_EQ(_GetUserName1(kMachine, 1234, &read), 1);
    EXPECT_EQ(Text(read), name);
    SysFreeString(read);
    // A user without a name reads as the empty name; a blank name clears one.
    VARIANT other;
    VariantInit(&other);
    ASSERT_EQ(_GetUserName(0, kMachine, 99, 0, &other), 1);
    EXPECT_EQ(Text(other.bstrVal), WideString());
    VariantClear(&other);
    WideBstr blank(W(u"  "));
    ASSERT_EQ(_SetUserName1(kMachine, 1234, &blank), 1);
    ASSERT_EQ(_GetUserName1(kMachine, 1234, &read), 1);
    EXPECT_EQ(Text(read), WideString());
    SysFreeString(read);
    EXPECT_EQ(LastError(), 0u);
    _DisconnectAll();
  }
}

TEST_F(NamesOverTcp, CompanyAndDepartmentNamesComeBack) {
  const WideString company = Wide() ? W(u"Caf\u00E9 \u0416\u0430\u043D\u043D\u0430 \u540D")
                                    : W(u"Caf\u00E9 \u00C5ngstr\u00F6m");
  const WideString depart = Wide() ? W(u"R&D \u0416\u540D") : W(u"R&D \u00C5s");
  for (const uint32_t family : {0u, 13u, 5u, 8u}) {
    SCOPED_TRACE(family);
    Connect(family, family == 13 ? 300 : 0);
    WideBstr text(company);
    ASSERT_EQ(_SetCompanyName1(kMachine, 1, &text), 1);
    BSTR read = nullptr;
    ASSERT_EQ(_GetCompanyName1(kMachine, &read), 1);
    EXPECT_EQ(Text(read), company);
    SysFreeString(read);
    // Family 0's form in mode 0 sends no name.
    if (family == 0) {
      ASSERT_EQ(_SetCompanyName1(kMachine, 0, &text), 1);
      ASSERT_EQ(_GetCompanyName1(kMachine, &read), 1);
      EXPECT_EQ(Text(read), WideString());
      SysFreeString(read);
    }

    // Departments of both kinds; one never named reads as "".
    WideBstr name(depart);
    ASSERT_EQ(_SetDepartName(kMachine, 3, 0, &name), 1);
    ASSERT_EQ(_SetDepartName(kMachine, 1, 1, &name), 1);
    for (const int32_t kind : {0, 1}) {
      ASSERT_EQ(_GetDepartName(kMachine, kind == 0 ? 3 : 1, kind, &read), 1);
      EXPECT_EQ(Text(read), depart);
      SysFreeString(read);
    }
    ASSERT_EQ(_GetDepartName(kMachine, 4, 0, &read), 1);
    EXPECT_EQ(Text(read), WideString());
    SysFreeString(read);
    EXPECT_EQ(LastError(), 0u);
    _DisconnectAll();
  }
}

TEST_F(NamesOverTcp, TheGeneralOperationSetsAndGetsUserNames) {
  struct Case {
    uint32_t family, version;
    bool ansi;
    size_t ansiBytes;
  };
  const Case cases[] = {{13, 0, false, 0}, {3, 786, true, 26}, {2, 18, true, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    Connect(c.family, c.version);
    const WideString name = !c.ansi             ? NameFor(Form::kUnits12, true)
                            : c.ansiBytes == 10 ? NameFor(Form::kGlyph8Ansi10, Wide())
                                                : NameFor(Form::kGlyph24Ansi26, Wide());
    std::string head = "<MachineID>";
    head.append(std::to_string(kMachine)).append("</MachineID>\r\n<UserID>5</UserID>\r\n");
    std::string request = head;
    request.append("<REQUEST>SetUserName</REQUEST>\r\n<UserName>")
        .append(Hex(NameBytes(2 * name.size()).UnitsAt(0, name, name.size())))
        .append("</UserName>\r\n");
    HostDocument set(request);
    ASSERT_EQ(_GeneralOperationXML(kMachine, &set), 1);
    EXPECT_EQ(_XML_ParseInt(&set, ORVEX_W("Result")), 1);
    // The name as the terminal's user-name commands hold it.
    BSTR read = nullptr;
    ASSERT_EQ(_GetUserName1(kMachine, 5, &read), 1);
    EXPECT_EQ(Text(read), name);
    SysFreeString(read);

    HostDocument get(head + "<REQUEST>GetUserName</REQUEST>\r\n");
    ASSERT_EQ(_GeneralOperationXML(kMachine, &get), 1);
    EXPECT_EQ(LastError(), 0u);
    // The "UserName" that the library added: the name in UTF-16.
    ASSERT_EQ(_XML_ParseBinaryUnicode(&get, ORVEX_W("UserName"), &read, 104), 1);
    EXPECT_EQ(Text(read), name);
    SysFreeString(read);
    _DisconnectAll();
  }
  // A request for a terminal that the host never connected goes nowhere.
  Connect(8, 0);
  HostDocument stray("<MachineID>42</MachineID>\r\n<REQUEST>GetUserName</REQUEST>\r\n");
  EXPECT_EQ(_GeneralOperationXML(kMachine, &stray), 0);
  EXPECT_EQ(LastError(), 4u);
}

}  // namespace
