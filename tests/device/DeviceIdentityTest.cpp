// Serial number, product code and unique id through their exports: the reply, then the block,
// made into a new BSTR.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "device/DeviceIdentity.h"
#include "tests/support/ContextTest.h"
#include "tests/support/HostStrings.h"
#include "tests/support/ResourceFaults.h"

namespace {

class DeviceIdentity : public ContextTest {};

// The rest of the block is filled with NUL and text beyond size is cut. A text of exactly 32
// characters therefore leaves no NUL in a 32-byte block.
std::vector<uint8_t> TextBlock(const std::string& text, size_t size = 32) {
  std::vector<uint8_t> block(size, 0);
  for (size_t i = 0; i < text.size() && i < size; ++i)
    block[i] = static_cast<uint8_t>(text[i]);
  return block;
}

LinkScript TextScript(uint32_t code, std::vector<uint8_t> block, uint32_t status = 1) {
  LinkScript s;
  s.Select(ContextTest::kMachine).Command(code, 0, 0).Reply(status, 0);
  // In these exchanges the reply comes first, and after a refusal no block follows, so none may be
  // scripted.
  if (status != 0) s.ReceiveData(std::move(block));
  return s;
}

using TextRead = std::function<int32_t(BSTR*)>;
struct TextExport {
  const char* name;
  uint32_t code;
  TextRead read;
};

const TextExport kTextExports[] = {
    {"serial number", 275, [](BSTR* t) { return _GetSerialNumber(ContextTest::kMachine, t); }},
    {"product code", 278, [](BSTR* t) { return _GetProductCode(ContextTest::kMachine, t); }},
};

TEST_F(DeviceIdentity, TheTextEndsAtTheFirstNulOrAfterThirtyTwoBytes) {
  DeviceContext& context = Make(3);
  struct Case {
    std::vector<uint8_t> block;
    std::string text;
  };
  // The bytes are A, B, NUL, Z: what follows the first NUL must not reach the host.
  std::vector<uint8_t> afterNul = TextBlock("AB");
  afterNul[3] = 'Z';
  const Case cases[] = {
      {TextBlock("OX-2291 "), "OX-2291 "},  // trailing spaces stay
      {TextBlock(std::string(32, 'Q')), std::string(32, 'Q')},
      {TextBlock(""), ""},
      {afterNul, "AB"},
  };
  for (const TextExport& e : kTextExports) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e.name) + " " + c.text);
      TextScript(e.code, c.block).Install();
      // The output starts out holding a live string. It is not freed until the end of the pass, so
      // the new BSTR cannot happen to get the same address and the comparison below is meaningful.
      BSTR before = SysAllocString(Wide("old").c_str());
      BSTR text = before;
      EXPECT_EQ(e.read(&text), 1);
      EXPECT_SCRIPT_DONE();
      EXPECT_EQ(context.lastError, 0u);
      ASSERT_NE(text, nullptr);
      EXPECT_NE(text, before) << "a new BSTR";
      EXPECT_EQ(Narrow(text), c.text);
      // The stored length is checked too, since a comparison of characters up to a NUL could miss
      // extra ones after it.
      EXPECT_EQ(SysStringLen(text), c.text.size());
      SysFreeString(text);
      SysFreeString(before);
    }
  }
}

TEST_F(DeviceIdentity, ARefusalOrAMissingBlockLeavesTheTextAlone) {
  DeviceContext& context = Make(3);
  for (const TextExport& e : kTextExports) {
    SCOPED_TRACE(e.name);
    BSTR text = nullptr;
    TextScript(e.code, {}, 0).Install();
    EXPECT_EQ(e.read(&text), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 5u);
    // The terminal accepts the command, but the 32-byte block that should follow never comes. That
    // is a failed receive, lastError 3, not a refusal.
    LinkScript()
        .Select(kMachine)
        .Command(e.code, 0, 0)
        .Reply(1, 0)
        .ReceiveData(32, {})
        .Fails()
        .Install();
    EXPECT_EQ(e.read(&text), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 3u);
    EXPECT_EQ(text, nullptr);
    LinkScript().Install();
    EXPECT_EQ(e.read(nullptr), 0);
    EXPECT_SCRIPT_DONE();
    EXPECT_EQ(context.lastError, 4u);
  }
}

TEST_F(DeviceIdentity, TheUniqueIdIsTheFirstEightBytesInHexadecimal) {
  DeviceContext& context = Make(3);
  // The two halves differ, so taking the wrong eight bytes would show. The first byte, 0x01, has
  // to give two digits, "01".
  const std::vector<uint8_t> block = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                      0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88};
  TextScript(1280, block).Install();
  BSTR text = nullptr;
  EXPECT_EQ(_GetDeviceUniqueID1(kMachine, &text), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(Narrow(text), "0123456789ABCDEF");
  SysFreeString(text);

  // Through a VARIANT: VT_BSTR, the former content neither cleared nor freed.
  BSTR former = SysAllocString(Wide("former").c_str());
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = former;
  // Zero bytes are data here, not the end of a text: eight of them become sixteen digits.
  TextScript(1280, std::vector<uint8_t>(16, 0)).Install();
  EXPECT_EQ(_GetDeviceUniqueID(kMachine, &v), 1);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(Narrow(v.bstrVal), "0000000000000000");
  EXPECT_EQ(Narrow(former), "former");
  // Frees the new string only. The export replaced the pointer without freeing the former string,
  // which stays with the caller and is freed separately.
  VariantClear(&v);
  SysFreeString(former);

  // A refusal leaves the VARIANT untouched.
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = 5;
  TextScript(1280, {}, 0).Install();
  EXPECT_EQ(_GetDeviceUniqueID(kMachine, &v), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 5u);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 5);
  LinkScript().Install();
  EXPECT_EQ(_GetDeviceUniqueID(kMachine, nullptr), 0);
  EXPECT_EQ(_GetDeviceUniqueID1(kMachine, nullptr), 0);
  EXPECT_SCRIPT_DONE();
  EXPECT_EQ(context.lastError, 4u);
}

// A BSTR that cannot be had ends the export with 0 and the output untouched.
TEST_F(DeviceIdentity, ABstrThatCannotBeHadFailsTheCall) {
  Make(3);
  const std::function<int32_t(BSTR*)> reads[] = {
      [](BSTR* t) { return _GetSerialNumber(kMachine, t); },
      [](BSTR* t) { return _GetDeviceUniqueID1(kMachine, t); },
  };
  const uint32_t codes[] = {275, 1280};
  for (size_t i = 0; i < std::size(reads); ++i) {
    SCOPED_TRACE(codes[i]);
    BSTR text = nullptr;
    int32_t result = 0;
    // The first function makes the call, the second checks it. Number 0 stands for the run in
    // which the allocation succeeds; for the others result 0 and a null text are expected.
    ForEachResourceFault(
        FaultSite::BstrAllocation,
        [&](uint32_t) {
          // The script is used up by a run, so it is installed anew each time. The unique id has a
          // block of 16 bytes, the serial number one of 32.
          TextScript(codes[i], TextBlock("SN", codes[i] == 1280 ? 16 : 32)).Install();
          text = nullptr;
          result = reads[i](&text);
        },
        [&](uint32_t call) {
          EXPECT_EQ(result, call == 0 ? 1 : 0);
          EXPECT_EQ(text != nullptr, call == 0);
          // SysFreeString accepts null, so the failed runs need no case of their own.
          SysFreeString(text);
        });
  }
}

TEST(IdentityText, ConvertsTheBytesBeforeTheFirstNul) {
  uint8_t block[32];
  for (uint8_t& b : block)
    b = 'x';
  // The bytes after the NUL are still 'x', so reading on past it would give more than five
  // characters.
  block[5] = 0;
  EXPECT_EQ(Narrow(IdentityText(block).c_str()), "xxxxx");
  block[0] = 0;
  EXPECT_TRUE(IdentityText(block).empty());
}

}  // namespace
