// The field error as a host sees it, raised by the built library loaded the way a host loads it:
// caught across the library boundary as a C++ exception on Linux, and as a structured exception
// that a vectored handler continues past on Windows.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/CallingConvention.h"
#include "platform/FieldError.h"
#include "platform/OleAutomation.h"
#include "platform/WideText.h"
#include "tests/library/DynamicLibrary.h"
#include "tests/support/FieldErrorTrap.h"

namespace {

TEST(LoadedLibrary, RaisesTheFieldErrorToTheHost) {
  void* library = OpenLibrary(ORVEX_LIBRARY_FILE);
  ASSERT_NE(library, nullptr);
  using ParseInt = int32_t(ORVEX_STDCALL*)(BSTR*, const WCHAR*);
  auto parse = reinterpret_cast<ParseInt>(FindExport(library, "_XML_ParseInt", 63));
  ASSERT_NE(parse, nullptr);

  // A BSTR laid out by hand (byte length, units, terminator): this program links no OLE calls.
  struct {
    uint32_t bytes;
    WCHAR units[9];
  } text = {16, {'<', 'A', '>', '7', '<', '/', 'A', '>', 0}};
  BSTR document = text.units;
  EXPECT_EQ(parse(&document, ORVEX_W("A")), 7);
  int32_t result = -7;
  EXPECT_EQ(TrapFieldError([&] { result = parse(&document, ORVEX_W("B")); }), kXMLFieldError);
  EXPECT_EQ(result, FieldErrorReturns() ? 0 : -7);
  EXPECT_EQ(document, text.units);
  CloseLibrary(library);
}

}  // namespace
