/*
 * Exercises the exported functions that append tagged fields to a BSTR document and read them
 * back, along with the shared binary append and reader beneath them. An append test passes the
 * address of a document pointer, then checks the return value and the text now behind that
 * pointer; a read test builds its document first and checks the decoded value. Appending replaces
 * the BSTR without freeing the old one, so the helper class here records each pointer it held and
 * frees them all at the end. Missing or malformed fields raise a field error, which the tests
 * catch with a trap that also shows whether execution continued. The pointer-to-pointer mode is a
 * process-wide flag, held on only for the scope of a guard object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "core/DotNetMode.h"
#include "tests/support/FieldErrorTrap.h"
#include "tests/support/HostStrings.h"
#include "tests/support/ResourceFaults.h"
#include "xml/XMLDocumentFields.h"
#include "xml/XMLTextBuffer.h"

namespace {

// A host's document: the BSTR that the last call left in it, and every BSTR it held before,
// each freed once by the host at the end (one that the library had freed would fail here).
class HostDocument {
 public:
  explicit HostDocument(const std::string& text) : pointer_(SysAllocString(Wide(text).c_str())) {}
  HostDocument() : pointer_(nullptr) {}
  // Takes in the final pointer first, since the last call may have replaced it after the most
  // recent Own().
  ~HostDocument() {
    Own();
    for (BSTR text : owned_)
      SysFreeString(text);
  }
  // A copy would hold the same BSTRs and free them a second time.
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;

  // Taking the address is the moment before a library call may overwrite the pointer, so the
  // current BSTR is recorded here. Without that, the replaced one would leak. It also means that &
  // on this class gives a BSTR*, which is what the exports take.
  BSTR* operator&() {
    Own();
    return &pointer_;
  }
  std::string text() { return Narrow(get()); }
  BSTR get() {
    Own();
    return pointer_;
  }

 private:
  // Runs on each access, so the same pointer is often offered more than once; the set keeps it
  // once and the destructor therefore frees it once.
  void Own() {
    if (pointer_ != nullptr) owned_.insert(pointer_);
  }
  BSTR pointer_;
  std::set<BSTR> owned_;
};

// The expected form of one field, with its line end. The value goes in as it stands, so a caller
// must pass text that is already escaped, such as "x&gt;y".
std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

// Sets dotNetMode for one test and clears it again, since nothing else in the library does.
class DotNetMode {
 public:
  DotNetMode() { dotNetMode.store(1); }
  // Stores 0 and not the earlier value, so guards must not be nested: the end of an inner one
  // would switch the mode off for the outer one too.
  ~DotNetMode() { dotNetMode.store(0); }
};

// Runs each append on a null document and on one that already holds a field, so that both the
// creation of a document and the placing of the new field after existing text are checked.
TEST(XMLAddExports, AppendFieldsToTheDocument) {
  const uint8_t bytes[] = {0x01, 0xAB, 0xFE};
  Bstr ab("AB");
  Bstr none;
  struct Case {
    const char* what;
    std::function<int32_t(BSTR*)> add;
    std::string field;
  };
  // The binary cases pass the same three bytes with counts 3, 2 and 1, so the field follows the
  // count: 01ABFE, 01AB, 01. "AB" in UTF-16LE is the bytes 41 00 42 00, hence 41004200. A pointer
  // to a null BSTR gives an empty field, while a null pointer in its place is refused, as a later
  // test shows.
  const Case cases[] = {
      {"int", [](BSTR* d) { return _XML_AddInt(d, ORVEX_W("A"), -5); }, Field("A", "-5")},
      {"long", [](BSTR* d) { return _XML_AddLong(d, ORVEX_W("A"), 70000); }, Field("A", "70000")},
      {"boolean", [](BSTR* d) { return _XML_AddBoolean(d, ORVEX_W("A"), -1); }, Field("A", "1")},
      {"string", [](BSTR* d) { return _XML_AddString(d, ORVEX_W("A"), ORVEX_W("x>y")); },
       Field("A", "x&gt;y")},
      {"null string", [](BSTR* d) { return _XML_AddString(d, ORVEX_W("A"), nullptr); },
       Field("A", "")},
      {"binary byte", [&](BSTR* d) { return _XML_AddBinaryByte(d, ORVEX_W("A"), bytes, 3); },
       Field("A", "01ABFE")},
      {"binary word", [&](BSTR* d) { return _XML_AddBinaryWord(d, ORVEX_W("A"), bytes, 2); },
       Field("A", "01AB")},
      {"binary long", [&](BSTR* d) { return _XML_AddBinaryLong(d, ORVEX_W("A"), bytes, 1); },
       Field("A", "01")},
      {"binary unicode", [&](BSTR* d) { return _XML_AddBinaryUnicode(d, ORVEX_W("A"), &ab); },
       Field("A", "41004200")},
      {"binary unicode of a null BSTR",
       [&](BSTR* d) { return _XML_AddBinaryUnicode(d, ORVEX_W("A"), &none); }, Field("A", "")},
  };
  for (const Case& c : cases) {
    HostDocument empty;  // a null BSTR is the empty document
    EXPECT_EQ(c.add(&empty), 1) << c.what;
    EXPECT_EQ(empty.text(), c.field) << c.what;
    HostDocument document(Field("Z", "0"));
    EXPECT_EQ(c.add(&document), 1) << c.what;
    EXPECT_EQ(document.text(), Field("Z", "0") + c.field) << c.what;
  }
}

// Works on raw BSTRs and not on HostDocument, so that the old and the new pointer can be compared
// and freed by hand.
TEST(XMLAddExports, NeverFreeTheBstrTheyReplace) {
  BSTR original = SysAllocString(Wide(Field("Z", "1")).c_str());
  BSTR document = original;
  ASSERT_EQ(_XML_AddInt(&document, ORVEX_W("A"), 2), 1);
  // The original is still allocated, so the new document must be at another address.
  EXPECT_NE(document, original);
  // Both are the host's: the old one is still readable and both are freed here.
  EXPECT_EQ(Narrow(original), Field("Z", "1"));
  EXPECT_EQ(Narrow(document), Field("Z", "1") + Field("A", "2"));
  SysFreeString(original);
  SysFreeString(document);
}

TEST(XMLAddExports, HandBackThePiecesThatFitted) {
  // Leaves room for 10 characters. "<A>" and "42" take 5, and the closing tag with its line end
  // needs 6 where 5 are left. They are left out together, although the 4 characters of "</A>"
  // alone would fit. The call returns 0, yet the document has changed.
  const std::string start(kXMLDocumentCapacity - 10, 'x');
  HostDocument document(start);
  EXPECT_EQ(_XML_AddInt(&document, ORVEX_W("A"), 42), 0);
  EXPECT_EQ(document.text(), start + "<A>42");

  // The field "<A>42</A>" with its line end is 11 characters, so this document becomes exactly as
  // long as the capacity, which is still accepted.
  const std::string exact(kXMLDocumentCapacity - Field("A", "42").size(), 'x');
  HostDocument fits(exact);
  EXPECT_EQ(_XML_AddInt(&fits, ORVEX_W("A"), 42), 1);
  EXPECT_EQ(fits.text().size(), static_cast<size_t>(kXMLDocumentCapacity));

  // A document longer than the capacity is kept whole and refuses every field.
  const std::string longer(kXMLDocumentCapacity + 1, 'y');
  HostDocument full(longer);
  EXPECT_EQ(_XML_AddString(&full, ORVEX_W("A"), ORVEX_W("v")), 0);
  EXPECT_EQ(full.text(), longer);
}

TEST(XMLAddExports, ConvertTheWholeDocumentThroughTheCodePage) {
  // U+4E2D is in neither the test's code page nor the C locale: it comes back as the default
  // character, in the field that was already there too. The document ends at its first 0 unit.
  WideString text = Wide("<Z>") + WCHAR(0x4E2D) + Wide("</Z>\r\n");
  // Everything after this unit is inside the BSTR's length but outside the document, so the Y
  // field must be gone from the result.
  text.push_back(0);
  text += Wide("<Y>1</Y>\r\n");
  // The length is passed explicitly because SysAllocString would stop at the embedded 0 and the Y
  // field would never be in the BSTR.
  BSTR original = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  BSTR document = original;
  ASSERT_EQ(_XML_AddString(&document, ORVEX_W("A"), ORVEX_W("b")), 1);
  EXPECT_EQ(Narrow(document), Field("Z", "?") + Field("A", "b"));
  SysFreeString(original);
  SysFreeString(document);
}

TEST(XMLAddExports, ReadTheDocumentWithinItsBstrsBytes) {
  // An odd byte length: the last byte is a unit of its own, and the text ends with it.
  std::string bytes;
  // Writes each character as a low byte and a zero high byte. That is 10 characters for the A
  // field and 7 for "<B>5</B", or 34 bytes, and the single '>' below makes 35.
  for (char c : Field("A", "7") + "<B>5</B") {
    bytes.push_back(c);
    bytes.push_back(0);
  }
  bytes.push_back('>');
  // A count in whole units would be 17 and would lose the final '>', so the BSTR has to be made,
  // and read, by its byte length.
  BSTR original = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
  BSTR document = original;
  EXPECT_EQ(_XML_ParseInt(&document, ORVEX_W("B")), 5);
  ASSERT_EQ(_XML_AddInt(&document, ORVEX_W("C"), 1), 1);
  // The B field had no line end, so the new field follows "</B>" directly.
  EXPECT_EQ(Narrow(document), Field("A", "7") + "<B>5</B>" + Field("C", "1"));
  SysFreeString(original);
  SysFreeString(document);
}

TEST(XMLAddExports, NullPointersReturnZeroAndTouchNothing) {
  const uint8_t bytes[] = {1};
  HostDocument document(Field("Z", "0"));
  BSTR* noDocument = nullptr;
  // Each call has one null argument besides a usable document, and is then repeated with a null
  // document as well.
  const std::function<int32_t(BSTR*)> calls[] = {
      [](BSTR* d) { return _XML_AddInt(d, nullptr, 1); },
      [](BSTR* d) { return _XML_AddBoolean(d, nullptr, 1); },
      [](BSTR* d) { return _XML_AddString(d, nullptr, ORVEX_W("x")); },
      [&](BSTR* d) { return _XML_AddBinaryByte(d, nullptr, bytes, 1); },
      [](BSTR* d) { return _XML_AddBinaryByte(d, ORVEX_W("A"), nullptr, 1); },
      [](BSTR* d) { return _XML_AddBinaryUnicode(d, ORVEX_W("A"), nullptr); },
  };
  for (const auto& call : calls) {
    // The address is taken once and kept, so that the pointer before and after the call is read
    // from the same place.
    BSTR* pointer = &document;
    const BSTR before = *pointer;
    EXPECT_EQ(call(pointer), 0);
    EXPECT_EQ(*pointer, before);
    EXPECT_EQ(call(noDocument), 0);
  }
  // Here the document pointer is the only null argument, so the refusal cannot come from the tag
  // or the data.
  EXPECT_EQ(_XML_AddInt(nullptr, ORVEX_W("A"), 1), 0);
  EXPECT_EQ(_XML_AddString(nullptr, ORVEX_W("A"), ORVEX_W("x")), 0);
  EXPECT_EQ(_XML_AddBinaryByte(nullptr, ORVEX_W("A"), bytes, 1), 0);
  EXPECT_EQ(document.text(), Field("Z", "0"));
}

// Where a tag occurs twice the first field counts, so N reads as -17 and not 5. A space before the
// tag name is ignored. An empty field is present, so it reads as 0 or as empty text and raises
// nothing.
TEST(XMLParseExports, ReadTheFirstFieldOfATag) {
  Bstr document(Field("AB", "9") + Field("N", "-17") + Field("N", "5") + Field("F", "2") +
                Field("T", "a&lt;b&amp;") + Field("E", ""));
  EXPECT_EQ(_XML_ParseInt(&document, ORVEX_W("N")), -17);
  EXPECT_EQ(_XML_ParseLong(&document, ORVEX_W(" N")), -17);
  EXPECT_EQ(_XML_ParseInt(&document, ORVEX_W("E")), 0);
  // A boolean field is true for a nonzero number, not just for 1: the 2 here comes back as 1.
  EXPECT_EQ(_XML_ParseBoolean(&document, ORVEX_W("F")), 1);
  EXPECT_EQ(_XML_ParseBoolean(&document, ORVEX_W("E")), 0);
  BSTR text = nullptr;
  EXPECT_EQ(_XML_ParseString(&document, ORVEX_W("T"), &text), 1);
  // "&lt;" is decoded but "&amp;" stays as it is, so text read back can still contain that escape.
  EXPECT_EQ(Narrow(text), "a<b&amp;");
  SysFreeString(text);
  text = nullptr;
  EXPECT_EQ(_XML_ParseString(&document, ORVEX_W("E"), &text), 1);
  ASSERT_NE(text, nullptr);  // a new, empty BSTR
  EXPECT_EQ(SysStringLen(text), 0u);
  SysFreeString(text);
}

// Every reading export raises the field error for a missing or malformed field, leaves the
// document and its outputs as they were, and returns 0 where a handler continues execution.
TEST(XMLParseExports, RaiseTheFieldErrorForAMissingOrMalformedField) {
  // B has seven hex digits, so its last byte is incomplete; G has a character that is no hex digit
  // in its second byte. The tag A is in neither document.
  const std::string fields = Field("B", "0102030") + Field("G", "01G2") + Field("Z", "1");
  Bstr document(fields);
  Bstr empty;  // a null BSTR: the empty document
  const BSTR before = document.get();
  BSTR text = nullptr;
  uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  struct Case {
    const char* what;
    std::function<int32_t(BSTR*)> parse;
  };
  const Case cases[] = {
      {"int", [](BSTR* d) { return _XML_ParseInt(d, ORVEX_W("A")); }},
      {"long", [](BSTR* d) { return _XML_ParseLong(d, ORVEX_W("A")); }},
      {"boolean", [](BSTR* d) { return _XML_ParseBoolean(d, ORVEX_W("A")); }},
      {"string", [&](BSTR* d) { return _XML_ParseString(d, ORVEX_W("A"), &text); }},
      {"binary", [&](BSTR* d) { return _XML_ParseBinaryByte(d, ORVEX_W("A"), buffer, 4); }},
      {"odd binary", [&](BSTR* d) { return _XML_ParseBinaryWord(d, ORVEX_W("B"), buffer, 2); }},
      {"bad digit", [&](BSTR* d) { return _XML_ParseBinaryLong(d, ORVEX_W("G"), buffer, 4); }},
      {"unicode", [&](BSTR* d) { return _XML_ParseBinaryUnicode(d, ORVEX_W("A"), &text, 8); }},
      {"multi", [&](BSTR* d) { return _XML_ParseMultiUnicode(d, ORVEX_W("B"), &text, 8); }},
      {"ansi", [&](BSTR* d) { return _XML_ParseBinaryAnsi2Unicode(d, ORVEX_W("G"), &text, 8); }},
  };
  for (const Case& c : cases) {
    // In the empty document every tag is missing, so the cases for B and G must raise there as
    // well, for a different reason.
    for (BSTR* source : {&document, &empty}) {
      // A value that no export returns here, so a returned 0 can be told from a call that was left
      // by the raise before the assignment.
      int32_t result = -7;
      EXPECT_EQ(TrapFieldError([&] { result = c.parse(source); }), kXMLFieldError) << c.what;
      EXPECT_EQ(result, FieldErrorReturns() ? 0 : -7) << c.what;
    }
  }
  EXPECT_EQ(document.get(), before);
  EXPECT_EQ(Narrow(document.get()), fields);
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(text, nullptr);
  // The byte decoded before the bad digit stays in the buffer.
  EXPECT_EQ(buffer[0], 0x01);
  // Also covers the odd field: its first two bytes, 01 and 02, were asked for, and the second
  // never reached the buffer.
  EXPECT_EQ(buffer[1], 0xEE);
}

// Null arguments are a different failure from a missing field: the trap reports 0 for nothing
// raised, and the call itself returns 0.
TEST(XMLParseExports, NullPointersReturnZeroWithoutRaising) {
  Bstr document(Field("A", "41") + Field("N", "5"));
  BSTR text = nullptr;
  uint8_t buffer[2] = {0xEE, 0xEE};
  const std::function<int32_t()> calls[] = {
      [] { return _XML_ParseInt(nullptr, ORVEX_W("N")); },
      [] { return _XML_ParseLong(nullptr, ORVEX_W("N")); },
      [] { return _XML_ParseBoolean(nullptr, ORVEX_W("N")); },
      [&] { return _XML_ParseInt(&document, nullptr); },
      [&] { return _XML_ParseString(nullptr, ORVEX_W("A"), &text); },
      [&] { return _XML_ParseString(&document, ORVEX_W("A"), nullptr); },
      [&] { return _XML_ParseString(&document, nullptr, &text); },
      [&] { return _XML_ParseBinaryByte(nullptr, ORVEX_W("A"), buffer, 1); },
      [&] { return _XML_ParseBinaryByte(&document, ORVEX_W("A"), nullptr, 1); },
      [&] { return _XML_ParseBinaryUnicode(nullptr, ORVEX_W("A"), &text, 2); },
      [&] { return _XML_ParseBinaryUnicode(&document, ORVEX_W("A"), nullptr, 2); },
      [&] { return _XML_ParseMultiUnicode(&document, ORVEX_W("A"), nullptr, 2); },
      [&] { return _XML_ParseBinaryAnsi2Unicode(&document, ORVEX_W("A"), nullptr, 2); },
  };
  for (const auto& call : calls) {
    int32_t result = -7;
    EXPECT_EQ(TrapFieldError([&] { result = call(); }), 0u);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(buffer[0], 0xEE);
}

// Reads have no capacity: a document longer than appends may make it is read whole, and a
// binary field of more bytes than half the capacity comes back whole as text.
TEST(XMLParseExports, ReadFieldsPastTheAppendCapacity) {
  // Each unit takes four hex digits and decodes to two bytes, so the digits come to more than
  // twice the capacity.
  const size_t units = kXMLDocumentCapacity / 2 + 1000;
  std::string digits;
  for (size_t i = 0; i < units; ++i)
    digits += "4100";  // "A" as one UTF-16LE unit
  // Pushes all the fields that are read beyond the length at which appending stops.
  const std::string filler(kXMLDocumentCapacity + 10, 'x');
  Bstr document(filler + Field("N", "-8") + Field("T", "a&gt;b") + Field("U", digits));
  EXPECT_EQ(_XML_ParseInt(&document, ORVEX_W("N")), -8);
  BSTR text = nullptr;
  ASSERT_EQ(_XML_ParseString(&document, ORVEX_W("T"), &text), 1);
  EXPECT_EQ(Narrow(text), "a>b");
  SysFreeString(text);
  text = nullptr;
  // The count is far above the field's size, so the end of the field is what limits the read.
  ASSERT_EQ(_XML_ParseBinaryUnicode(&document, ORVEX_W("U"), &text, INT32_MAX), 1);
  EXPECT_EQ(SysStringLen(text), units);
  EXPECT_EQ(Narrow(text), std::string(units, 'A'));
  SysFreeString(text);
}

// The export's working storage holds the longest decoded text: 16,384 characters, or 16,385
// when the last pass decodes an escape pair.
TEST(XMLParseExports, ReadStringsUpToTheTextLimit) {
  const std::string a16383(16383, 'a');
  struct Case {
    std::string value;
    std::string text;
  };
  // Longer text is cut and the call still succeeds. After 16,383 characters there is room for one
  // more pass. "&lt;&gt;" is decoded in one pass and yields two characters, making 16,385;
  // "&gt;&gt;" is not such a pair, so only its first escape is decoded and the total stays at
  // 16,384.
  const Case cases[] = {
      {std::string(16384, 'b'), std::string(16384, 'b')},
      {std::string(30000, 'b'), std::string(16384, 'b')},
      {a16383 + "&lt;&gt;cc", a16383 + "<>"},
      {a16383 + "&gt;&gt;", a16383 + ">"},
  };
  for (const Case& c : cases) {
    Bstr document(Field("T", c.value));
    BSTR text = nullptr;
    ASSERT_EQ(_XML_ParseString(&document, ORVEX_W("T"), &text), 1);
    EXPECT_EQ(Narrow(text), c.text) << c.text.size();
    SysFreeString(text);
  }
}

// The count and the field both limit what is written: three bytes with a count of 2 write two, and
// two bytes with a count of 4 write two. The rest of the buffer keeps its 0xEE. Hex digits may be
// of either case.
TEST(XMLParseExports, ReadBinaryFieldsIntoTheBuffer) {
  Bstr document(Field("A", "010203") + Field("B", "0a1B"));
  uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(_XML_ParseBinaryByte(&document, ORVEX_W("A"), buffer, 2), 1);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 2, 0xEE, 0xEE}));
  EXPECT_EQ(_XML_ParseBinaryLong(&document, ORVEX_W("B"), buffer, 4), 1);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4),
            (std::vector<uint8_t>{0x0A, 0x1B, 0xEE, 0xEE}));
  // A negative count is accepted as a read that succeeds, not refused as an error.
  EXPECT_EQ(_XML_ParseBinaryWord(&document, ORVEX_W("A"), buffer, -1), 1);
}

TEST(XMLParseExports, ReadTextFromBinaryFields) {
  // 30 units "@ABCDEFGHI@AB...": 0x40 + i % 10 each.
  std::string thirtyUnits;
  for (int i = 0; i < 30; ++i) {
    // Four hex digits for one UTF-16LE unit, low byte first: i = 1 gives "4100", which is 'A'. The
    // array has no terminator, so the append below passes its length.
    const char unit[] = {'4', "0123456789"[i % 10], '0', '0'};
    thirtyUnits.append(unit, 4);
  }
  // Gate holds the eight bytes of "Gate" and four spaces. Odd ends in half a unit, and Stop has
  // zero bytes after its first character.
  Bstr document(Field("AB", "41004200") + Field("Long", thirtyUnits) + Field("Odd", "410042") +
                Field("Gate", "4761746520202020") + Field("Stop", "4100004200"));
  struct Case {
    const char* what;
    decltype(&_XML_ParseBinaryUnicode) parse;
    const WCHAR* tag;
    // Counts decoded bytes and not characters: 48 gives 24 units for the unicode export, while 8
    // gives eight characters for the other two.
    int32_t maxBytes;
    std::string text;
  };
  std::string twentyFour;
  for (int i = 0; i < 24; ++i)
    twentyFour.push_back(static_cast<char>(0x40 + i % 10));
  // The unicode export pairs bytes and takes a lone last byte 42 as the unit 0042, so Odd reads as
  // "AB". The multi export makes a character of each byte, stops at the first zero and keeps
  // trailing spaces; the ansi export drops them, so Gate comes back as "Gate". A negative count
  // gives empty text from all three.
  const Case cases[] = {
      {"unicode", _XML_ParseBinaryUnicode, ORVEX_W("AB"), 8, "AB"},
      {"unicode, first 24 units", _XML_ParseBinaryUnicode, ORVEX_W("Long"), 48, twentyFour},
      {"unicode, odd last byte", _XML_ParseBinaryUnicode, ORVEX_W("Odd"), 3, "AB"},
      {"unicode, maxBytes far above the field", _XML_ParseBinaryUnicode, ORVEX_W("AB"), INT32_MAX,
       "AB"},
      {"unicode, negative maxBytes", _XML_ParseBinaryUnicode, ORVEX_W("AB"), -5, ""},
      {"multi", _XML_ParseMultiUnicode, ORVEX_W("Gate"), 8, "Gate    "},
      {"multi, up to the first NUL", _XML_ParseMultiUnicode, ORVEX_W("Stop"), 5, "A"},
      {"multi, negative maxBytes", _XML_ParseMultiUnicode, ORVEX_W("Gate"), INT32_MIN, ""},
      {"ansi field", _XML_ParseBinaryAnsi2Unicode, ORVEX_W("Gate"), 8, "Gate"},
      {"ansi field, first bytes", _XML_ParseBinaryAnsi2Unicode, ORVEX_W("Gate"), 2, "Ga"},
      {"ansi field, maxBytes far above", _XML_ParseBinaryAnsi2Unicode, ORVEX_W("Gate"), INT32_MAX,
       "Gate"},
      {"ansi field, negative maxBytes", _XML_ParseBinaryAnsi2Unicode, ORVEX_W("Gate"), -1, ""},
  };
  for (const Case& c : cases) {
    BSTR text = nullptr;
    EXPECT_EQ(c.parse(&document, c.tag, &text, c.maxBytes), 1) << c.what;
    // Even empty text must arrive as a BSTR, since the exports leave null in the output when they
    // fail.
    ASSERT_NE(text, nullptr) << c.what;
    EXPECT_EQ(Narrow(text), c.text) << c.what;
    SysFreeString(text);
  }
}

// The shared binary append and the binary reader, which the name and glyph builders use:
// dotNetMode never applies to them, and the reader reports a missing field without raising it;
// the export raises the field error from it.
TEST(XMLSharedBinaryFields, AddAndReadIgnoreDotNetMode) {
  HostDocument document;
  BSTR read = nullptr;
  uint8_t out[2] = {};
  {
    // The byte arrays below are passed directly although the mode is on. If these functions
    // followed the mode, they would take the array's contents for a pointer.
    DotNetMode mode;
    const uint8_t bytes[] = {0x4E, 0x61};
    EXPECT_EQ(XML_AddBinary(&document, ORVEX_W("NameInfo"), bytes, 2), 1);
    // A null pointer is acceptable with a count of 0 and writes an empty field. With a count of 2
    // it is refused, and the document check below shows that nothing of that field was added.
    EXPECT_EQ(XML_AddBinary(&document, ORVEX_W("Empty"), nullptr, 0), 1);
    EXPECT_EQ(XML_AddBinary(&document, ORVEX_W("Bad"), nullptr, 2), 0);
    EXPECT_EQ(document.text(), Field("NameInfo", "4E61") + Field("Empty", ""));
    // Borrowed from the document, which still owns and frees it. The pointer is declared outside
    // the block because the export call at the end reads through it.
    read = document.get();
    EXPECT_EQ(XML_ReadBinary(&read, ORVEX_W("NameInfo"), out, 2), XMLFieldRead::Read);
    EXPECT_EQ(out[1], 0x61);
    // A null output gives NotRead although the field exists, which keeps it apart from Missing,
    // the result that the export turns into a raised error.
    EXPECT_EQ(XML_ReadBinary(&read, ORVEX_W("NameInfo"), nullptr, 2), XMLFieldRead::NotRead);
    XMLFieldRead missing = XMLFieldRead::Read;
    EXPECT_EQ(TrapFieldError([&] { missing = XML_ReadBinary(&read, ORVEX_W("Gone"), out, 2); }),
              0u);
    EXPECT_EQ(missing, XMLFieldRead::Missing);
  }
  int32_t result = -7;
  // Runs after the mode has been switched off, because this export does follow it and would
  // otherwise take the contents of the output buffer for a pointer.
  EXPECT_EQ(TrapFieldError([&] { result = _XML_ParseBinaryByte(&read, ORVEX_W("Gone"), out, 2); }),
            kXMLFieldError);
  EXPECT_EQ(result, FieldErrorReturns() ? 0 : -7);
}

TEST(XMLDotNetMode, BinaryBufferArrivesAsAPointerToThePointer) {
  const uint8_t bytes[] = {0xC0, 0xDE};
  Bstr ab("AB");
  {
    HostDocument document;
    DotNetMode mode;
    const uint8_t* data = bytes;
    // The argument is the address of the variable that holds the data pointer, cast to the type of
    // the parameter; the export has to go through it once to reach C0 DE.
    ASSERT_EQ(
        _XML_AddBinaryByte(&document, ORVEX_W("A"), reinterpret_cast<const uint8_t*>(&data), 2), 1);
    EXPECT_EQ(document.text(), Field("A", "C0DE"));
    // Not affected: the text of a binary-unicode field.
    ASSERT_EQ(_XML_AddBinaryUnicode(&document, ORVEX_W("U"), &ab), 1);
    EXPECT_EQ(document.text(), Field("A", "C0DE") + Field("U", "41004200"));

    BSTR read = document.get();
    uint8_t out[2] = {};
    // Reading works the same way: the bytes must land in the array that this variable points to,
    // not in the variable itself.
    uint8_t* target = out;
    EXPECT_EQ(_XML_ParseBinaryWord(&read, ORVEX_W("A"), reinterpret_cast<uint8_t*>(&target), 2), 1);
    EXPECT_EQ(out[0], 0xC0);
    EXPECT_EQ(out[1], 0xDE);
    // Not affected either: the text outputs of binary fields.
    BSTR units = nullptr;
    EXPECT_EQ(_XML_ParseBinaryUnicode(&read, ORVEX_W("U"), &units, 4), 1);
    EXPECT_EQ(Narrow(units), "AB");
    SysFreeString(units);

    // A null pointer behind the argument is refused like a null argument.
    const uint8_t* noData = nullptr;
    uint8_t* noTarget = nullptr;
    EXPECT_EQ(
        _XML_AddBinaryLong(&document, ORVEX_W("B"), reinterpret_cast<const uint8_t*>(&noData), 2),
        0);
    EXPECT_EQ(_XML_ParseBinaryByte(&read, ORVEX_W("A"), reinterpret_cast<uint8_t*>(&noTarget), 2),
              0);
  }
  // Off: the argument is the data itself.
  HostDocument document;
  ASSERT_EQ(_XML_AddBinaryByte(&document, ORVEX_W("A"), bytes, 2), 1);
  EXPECT_EQ(document.text(), Field("A", "C0DE"));
}

// Every field export that makes a BSTR returns 0 when it cannot have it, with the host's
// document and text pointers as they were, and raises nothing.
TEST(XMLFieldExports, ABstrThatCannotBeHadLeavesTheDocumentAndTheText) {
  // Both fields are present and well formed, so the parse exports get as far as making their text
  // and do not raise for a missing field first.
  const std::string start = Field("S", "ab") + Field("B", "41004200");
  const uint8_t bytes[] = {0x01, 0xAB, 0xFE, 0x02};
  Bstr ab("AB");
  struct Case {
    const char* name;
    std::function<int32_t(BSTR* document, BSTR* text)> call;
  };
  const Case cases[] = {
      {"add int", [](BSTR* d, BSTR*) { return _XML_AddInt(d, ORVEX_W("A"), 1); }},
      {"add long", [](BSTR* d, BSTR*) { return _XML_AddLong(d, ORVEX_W("A"), 1); }},
      {"add boolean", [](BSTR* d, BSTR*) { return _XML_AddBoolean(d, ORVEX_W("A"), 1); }},
      {"add string", [](BSTR* d, BSTR*) { return _XML_AddString(d, ORVEX_W("A"), ORVEX_W("v")); }},
      {"add binary byte",
       [&](BSTR* d, BSTR*) { return _XML_AddBinaryByte(d, ORVEX_W("A"), bytes, 4); }},
      {"add binary word",
       [&](BSTR* d, BSTR*) { return _XML_AddBinaryWord(d, ORVEX_W("A"), bytes, 4); }},
      {"add binary long",
       [&](BSTR* d, BSTR*) { return _XML_AddBinaryLong(d, ORVEX_W("A"), bytes, 4); }},
      {"add binary unicode",
       [&](BSTR* d, BSTR*) { return _XML_AddBinaryUnicode(d, ORVEX_W("A"), &ab); }},
      {"parse string", [](BSTR* d, BSTR* t) { return _XML_ParseString(d, ORVEX_W("S"), t); }},
      {"parse binary unicode",
       [](BSTR* d, BSTR* t) { return _XML_ParseBinaryUnicode(d, ORVEX_W("B"), t, 8); }},
      {"parse multi unicode",
       [](BSTR* d, BSTR* t) { return _XML_ParseMultiUnicode(d, ORVEX_W("B"), t, 8); }},
      {"parse binary ansi",
       [](BSTR* d, BSTR* t) { return _XML_ParseBinaryAnsi2Unicode(d, ORVEX_W("B"), t, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the two callbacks because the first makes the document and the second
    // checks and releases it.
    std::unique_ptr<HostDocument> document;
    BSTR before = nullptr;
    BSTR text = nullptr;
    int32_t result = -1;
    ForEachResourceFault(
        FaultSite::BstrAllocation,
        [&](uint32_t) {
          // A fresh document for each run, since a run that succeeds replaces its text.
          document = std::make_unique<HostDocument>(start);
          before = document->get();
          text = nullptr;
          // Dereferencing first makes & use HostDocument's own operator, which yields the BSTR*
          // that the export needs.
          result = c.call(&*document, &text);
        },
        [&](uint32_t call) {
          // Call 0 is the run in which no allocation fails, and the only one where the export may
          // return 1.
          EXPECT_EQ(result, call == 0 ? 1 : 0);
          if (call != 0) {
            EXPECT_EQ(document->get(), before);
            EXPECT_EQ(document->text(), start);
            EXPECT_EQ(text, nullptr);
          }
          // SysFreeString ignores null, so this serves the failed runs and the appends, which
          // leave the text unset, as well as the successful reads.
          SysFreeString(text);
          document.reset();
        });
  }
}

}  // namespace
