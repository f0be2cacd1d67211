/*
 * Checks the starting state of a device context, the enroll numbers each family accepts, and how
 * contexts are created, found and removed by number. The last test calls exports on a number with
 * no context and expects fixed results without link calls. The registry is shared, so these tests
 * rely on numbers 7, 8 and 9 not being registered elsewhere.
 */
#include <gtest/gtest.h>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "platform/WideText.h"
#include "tests/support/LinkScript.h"

namespace {

TEST(DeviceContext, StartsWithTheDocumentedValues) {
  DeviceContext context(17);
  EXPECT_EQ(context.readNewOnly, 1u);
  EXPECT_EQ(context.brand, 0u);
  EXPECT_EQ(context.family, 0u);
  EXPECT_EQ(context.version, 0u);
  EXPECT_EQ(context.connectedMachine, 0u);
  EXPECT_EQ(context.lastError, 0u);
  EXPECT_EQ(context.glogExtendedFormat, 0u);
  EXPECT_EQ(context.lastBigUserId, UInt128{});
  EXPECT_EQ(context.dataBuffer.data(), nullptr) << "an idle context holds no record storage";
  EXPECT_EQ(context.dataBuffer.size(), 0u);
  // All three record lists start empty but already carry the machine number given to the
  // constructor.
  for (const RecordList* list : {&context.slog, &context.glog, &context.userIds}) {
    EXPECT_EQ(list->count, 0u);
    EXPECT_EQ(list->cursor, 0u);
    EXPECT_EQ(list->machine, 17u);
  }
  const uint32_t expected[kSlogCodeMapSize] = {20, 23, 30, 31, 32, 9,  3,   3,   3,  33, 5,  6,
                                               7,  8,  10, 15, 16, 17, 18,  19,  13, 21, 22, 3,
                                               24, 25, 26, 27, 28, 29, 255, 255, 3,  14, 34, 255};
  for (size_t i = 0; i < kSlogCodeMapSize; ++i)
    EXPECT_EQ(context.slogCodeMap[i], expected[i]) << i;
  for (uint8_t b : context.enrollBuffer)
    ASSERT_EQ(b, 0);
  const uint8_t* large = context.LargeEnrollBuffer();
  for (size_t i = 0; i < kLargeEnrollBlockSize; ++i)
    ASSERT_EQ(large[i], 0);
}

TEST(DeviceContext, EnrollNumberRangesFollowTheFamily) {
  DeviceContext context(1);
  // Enroll number 0 is refused and 65535 accepted for each family tried. The wide families go on
  // to eight digits, 99999999, while the rest stop at 65535.
  for (uint32_t family = 0; family <= 14; ++family) {
    context.family = family;
    const bool wide = family == 2 || family == 3 || family == 4 || family == 7 || family == 8 ||
                      family == 10 || family == 11 || family == 12 || family == 13;
    SCOPED_TRACE(family);
    EXPECT_FALSE(context.IsValidEnrollNumber(0));
    EXPECT_TRUE(context.IsValidEnrollNumber(65535));
    EXPECT_EQ(context.IsValidEnrollNumber(65536), wide);
    EXPECT_EQ(context.IsValidEnrollNumber(99999999), wide);
    EXPECT_FALSE(context.IsValidEnrollNumber(100000000));
  }
}

TEST(DeviceRegistry, CreatesOnceFindsAndRemoves) {
  DeviceRegistry& registry = *Registry();
  const ContextRef first = registry.CreateDeviceContext(7);
  ASSERT_NE(first, nullptr);
  first->brand = 1;
  // A second create for the same number returns null instead of the existing context, whose brand
  // must still be 1.
  EXPECT_EQ(registry.CreateDeviceContext(7), nullptr);
  EXPECT_EQ(registry.FindDeviceContext(7), first);
  EXPECT_EQ(first->brand, 1u);
  registry.RemoveDeviceContext(8);  // not registered: nothing happens
  EXPECT_EQ(registry.FindDeviceContext(7), first);
  registry.RemoveDeviceContext(7);
  EXPECT_EQ(registry.FindDeviceContext(7), nullptr);
}

TEST(FrontEnd, UnregisteredNumberGetsTheConventionalResults) {
  LinkScript().Install();
  // 77 shows that the code is written, as 5, even though the call itself returns 0.
  uint32_t code = 77;
  EXPECT_EQ(_GetLastError(9, &code), 0);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(_GetInternalFwVer(9), 0u);
  EXPECT_EQ(_SetMachineType(9, ORVEX_W("Pelmor")), 0);
  _Disconnect(9);
  EXPECT_EQ(ScriptedLinkCallCount(), 0u);
}

}  // namespace
