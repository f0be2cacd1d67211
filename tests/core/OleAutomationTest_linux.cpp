// The library's own BSTRs outside Windows: the block behind the units.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/OleAutomation.h"
#include "platform/WideText.h"

namespace {

TEST(OleAutomation, UnitsAfterABstrsBytesAreWholeZeroUnits) {
  // Behind an odd byte length the unit that the last byte starts, and the one after it, lie in
  // the block: a scan for the first 0 unit stops there without reading past it.
  for (UINT length : {0u, 1u, 2u, 3u, 7u, 8u}) {
    const char bytes[] = "abcdefgh";
    BSTR text = SysAllocStringByteLen(bytes, length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringByteLen(text), length);
    EXPECT_EQ(WideLength(text), length / 2 + length % 2) << length;
    SysFreeString(text);
  }
  // Without a text the units are the caller's to fill; the terminator is there.
  BSTR empty = SysAllocStringLen(nullptr, 5);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 5u);
  EXPECT_EQ(empty[5], 0);
  SysFreeString(empty);
}

}  // namespace
