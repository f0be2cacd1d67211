// _XML_AddBinaryNameGlyph: each family's NameInfoRecord, appended as "NameInfo" without a link
// call.
#include <string>

#include "ORVEXDLL.h"
#include "standins/LETTRAST/GlyphCalls.h"
#include "tests/names/NameBytes.h"
#include "tests/support/ContextTest.h"

namespace {

// Each test starts with an empty link script and cleared glyph call counts. TearDown reads the
// link call count before the base class tears down, so one stray call fails the test.
class NameInfoRecords : public ContextTest {
 protected:
  void SetUp() override {
    LinkScript().Install();  // any link call is a mismatch
    GlyphCallsReset();
  }
  void TearDown() override {
    EXPECT_EQ(ScriptedLinkCallCount(), 0u) << "no link call";
    ContextTest::TearDown();
  }
};

std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

TEST_F(NameInfoRecords, EachFamilyAppendsItsRecord) {
  // Seven units: two more than a 10-byte info area holds, but within the 8 cells of the smallest
  // glyph area.
  const WideString name = W(u"J\u00F8rn \u0416\u4E2D");
  const WideString name31 = W(u"abcdefghijklmnopqrstuvwxyz01234");
  // The count is at 0, the unit sum at 4, the info area at 8 and the glyphs at 68. 30 cells take
  // 600 bytes (20 a cell), 24 cells take 384 (16 a cell); with 24 cells the glyphs end at 452 and
  // the rest up to 668 stays 0.
  const auto glyphEx = [&](int32_t cells, size_t infoSize) {
    return NameBytes(668)
        .Word1At(0, cells, name)
        .Word2At(4, cells, name)
        .InfoAt(8, infoSize, cells, name)
        .GlyphAt(68, cells == 30 ? 600 : 384, cells, name);
  };
  // The count and sum words stay 0 here; f3 differs from it just by its count.
  const std::vector<uint8_t> f0 = NameBytes(668).InfoAt(8, 60, 30, name).GlyphAt(68, 600, 30, name);
  const std::vector<uint8_t> f11 = glyphEx(24, 26);
  const std::vector<uint8_t> f3 =
      NameBytes(668).Word1At(0, 30, name).InfoAt(8, 60, 30, name).GlyphAt(68, 600, 30, name);
  // The first four bytes stay 0, which moves every later field: 26 info bytes from 12 end at 38,
  // and 38 + 384 = 422.
  const std::vector<uint8_t> f3v786 = NameBytes(422)
                                          .Word1At(4, 24, name)
                                          .Word2At(8, 24, name)
                                          .InfoAt(12, 26, 24, name)
                                          .GlyphAt(38, 384, 24, name);
  struct Case {
    uint32_t family, version;
    WideString name;
    std::vector<uint8_t> record;
  };
  // The version picks the form within a family: family 10 gives f11 at 0x0800 but f0 at 0x1000,
  // whose low 12 bits are 0. In family 2's 108 bytes the info area keeps five of the seven units,
  // the glyph area all seven.
  const Case cases[] = {
      {3, 273, name, f3},
      {4, 0, name, f3},
      {13, 100, name, f3},
      {3, 786, name, f3v786},
      {13, 1042, name, f3v786},
      {4, 786, name, f11},  // family 4 takes AddNameGlyph_F11 at 786 too
      {13, 300, name, f11},
      {10, 0x0800, name, f11},
      {11, 0, name, f11},
      {5, 0, name31, NameBytes(668).UnitsAt(8, name31, 30)},  // the first 30 characters
      {8, 0, name, NameBytes(668).UnitsAt(8, name, 30)},
      {9, 0, name, NameBytes(668).UnitsAt(8, name, 30)},
      {6, 0, name, glyphEx(30, 60)},
      {9, 1, name, glyphEx(30, 60)},
      {10, 0x1000, name, f0},
      {9, 2, name, f0},
      {0, 0, name, f0},
      {2, 0, name, f0},
      {2, 18, name, NameBytes(108).InfoAt(2, 10, 8, name).GlyphAt(12, 96, 8, name)},
      {2, 1042, name, NameBytes(108).InfoAt(2, 10, 8, name).GlyphAt(12, 96, 8, name)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " version " << c.version);
    DeviceContext& context = Make(c.family, c.version);
    // A marker: it becomes 0 where the call resets lastError and stays 9 where the call leaves it
    // alone.
    context.lastError = 9;
    HostDocument document("<A>1</A>\r\n");
    WideBstr text(c.name);
    // HostDocument's & operator records the current BSTR before it hands out the address, so the
    // old text is still freed after the call has replaced it.
    EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &document, &text), 1);
    EXPECT_EQ(document.text(), Field("A", "1") + Field("NameInfo", Hex(c.record)));
    // Family 2's builder never touches lastError.
    EXPECT_EQ(context.lastError, c.family == 2 && c.version != 0 ? 9u : 0u);
    Registry()->Clear();
  }
}

TEST_F(NameInfoRecords, BlankNamesAndTheTextCheck) {
  DeviceContext& context = Make(6);
  BSTR none = nullptr;
  HostDocument document;
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &document, &none), 1);
  // A null name still gives a whole record, 668 zero bytes as 1336 digits, in a document that
  // itself began as a null BSTR.
  EXPECT_EQ(document.text(), Field("NameInfo", std::string(2 * 668, '0')));
  EXPECT_EQ(GlyphCallCount(0), 0u);
  EXPECT_EQ(context.lastError, 0u);
  // Refused by the text check (families 6, 11 and 3 with 786): 0, lastError 5, no field.
  for (const uint32_t family : {6u, 11u, 3u}) {
    DeviceContext& checked = Make(family, family == 3 ? 786 : 0, 8);
    HostDocument untouched("<A>1</A>\r\n");
    // Comparing the pointer, not the text, also catches a document that was replaced by an equal
    // copy.
    const BSTR before = untouched.get();
    WideBstr refused(W(u"\u00E9\uE000"));
    EXPECT_EQ(_XML_AddBinaryNameGlyph(8, &untouched, &refused), 0) << family;
    EXPECT_EQ(untouched.get(), before);
    EXPECT_EQ(checked.lastError, 5u);
    // Frees number 8 for the next family; the context under kMachine stays registered.
    Registry()->RemoveDeviceContext(8);
  }
  // Not checked on family 9 with version 1.
  Make(9, 1, 8);
  WideBstr refused(W(u"\u00E9\uE000"));
  HostDocument other;
  EXPECT_EQ(_XML_AddBinaryNameGlyph(8, &other, &refused), 1);
}

TEST_F(NameInfoRecords, TwoCallsAppendTwoFieldsAndAFullDocumentGetsNone) {
  DeviceContext& context = Make(8);
  WideBstr first(W(u"A"));
  WideBstr second(W(u"B"));
  HostDocument document;
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &document, &first), 1);
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &document, &second), 1);
  EXPECT_EQ(document.text(), Field("NameInfo", Hex(NameBytes(668).UnitsAt(8, W(u"A"), 30))) +
                                 Field("NameInfo", Hex(NameBytes(668).UnitsAt(8, W(u"B"), 30))));
  // A document at its capacity: 0 with lastError 5 (family 2 with 18: as it was).
  HostDocument full(std::string(524288, 'x'));
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &full, &first), 0);
  EXPECT_EQ(context.lastError, 5u);
  DeviceContext& f2 = Make(2, 18, 8);
  f2.lastError = 2;
  EXPECT_EQ(_XML_AddBinaryNameGlyph(8, &full, &first), 0);
  EXPECT_EQ(f2.lastError, 2u);
  // Null pointers: 4, nothing appended.
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, nullptr, &first), 0);
  EXPECT_EQ(context.lastError, 4u);
  // Cleared so that the next 4 can only come from the second call.
  context.lastError = 0;
  EXPECT_EQ(_XML_AddBinaryNameGlyph(kMachine, &document, nullptr), 0);
  EXPECT_EQ(context.lastError, 4u);
  EXPECT_EQ(_XML_AddBinaryNameGlyph(99, &document, &first), 0);
}

}  // namespace
