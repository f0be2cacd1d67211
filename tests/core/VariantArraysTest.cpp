/*
 * Checks the passage of a byte block into and out of a VARIANT that holds a one-dimensional array
 * of 32-bit integers. PrepareVariantArray keeps, resizes or replaces what the VARIANT holds until
 * it has byteCount / 4 elements; the two copies then move the bytes. Arrays of the wrong element
 * type, size or rank are refused for reading, and a failed array call must leave no lock behind.
 * The tests clear their VARIANTs themselves, as the array stays with the VARIANT after a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "core/VariantArrays.h"
#include "platform/WideText.h"
#include "tests/support/ResourceFaults.h"

namespace {

struct ArrayShape {
  LONG lower;
  LONG upper;
};

// Reads both bounds of dimension 1, which SafeArray calls count from 1. The element count is upper
// - lower + 1.
ArrayShape Shape(SAFEARRAY* array) {
  ArrayShape s{};
  SafeArrayGetLBound(array, 1, &s.lower);
  SafeArrayGetUBound(array, 1, &s.upper);
  return s;
}

TEST(PrepareVariantArray, EmptyVariantGetsANewArray) {
  VARIANT v;
  VariantInit(&v);
  // 1416 bytes are 354 elements of 4 bytes, so the bounds run from 0 to 353.
  ASSERT_TRUE(PrepareVariantArray(&v, 1416));
  EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
  EXPECT_EQ(Shape(v.parray).lower, 0);
  EXPECT_EQ(Shape(v.parray).upper, 353);
  VariantClear(&v);
}

TEST(PrepareVariantArray, ArrayOfTheRightLengthIsKept) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 354);
  // Comparing the descriptor's address shows that the host's own array was kept, where equal
  // bounds alone would also fit a replacement.
  SAFEARRAY* same = v.parray;
  ASSERT_TRUE(PrepareVariantArray(&v, 1416));
  EXPECT_EQ(v.parray, same);
  VariantClear(&v);
}

TEST(PrepareVariantArray, OtherLengthIsResizedKeepingTheLowerBound) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  // Ten elements from 1 to 10 grow to 354 and still start at 1, so the upper bound becomes 354 and
  // not 353.
  v.parray = SafeArrayCreateVector(VT_I4, 1, 10);
  ASSERT_TRUE(PrepareVariantArray(&v, 1416));
  EXPECT_EQ(Shape(v.parray).lower, 1);
  EXPECT_EQ(Shape(v.parray).upper, 354);
  VariantClear(&v);
}

TEST(PrepareVariantArray, StringAndNullArrayAreReplaced) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(ORVEX_W("text"));
  ASSERT_TRUE(PrepareVariantArray(&v, 8));
  EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(Shape(v.parray).upper, 1);
  VariantClear(&v);

  // The type promises an array but there is no descriptor to inspect, so this has to be handled
  // like an empty VARIANT.
  v.vt = VT_ARRAY | VT_I4;
  v.parray = nullptr;
  ASSERT_TRUE(PrepareVariantArray(&v, 8));
  ASSERT_NE(v.parray, nullptr);
  VariantClear(&v);
}

// A VARIANT typed VT_ARRAY | VT_I4 whose array holds elements of another size (a host's mislabelled
// byte or short array) cannot take byteCount bytes in byteCount / 4 elements: it is replaced by a
// new VT_I4 array rather than kept or resized, and the copy stays inside the new array.
TEST(VariantArrayCopies, ArrayWithElementsOfAnotherSizeIsReplaced) {
  std::vector<uint8_t> bytes(1416, 0x5A);
  for (const VARTYPE element : {VT_UI1, VT_I2}) {
    // Neither length can hold the block: 354 elements are only 354 bytes as VT_UI1 and 708 as
    // VT_I2.
    for (const ULONG length : {354u, 10u}) {  // the element count that is kept, and one resized
      SCOPED_TRACE(testing::Message() << element << " " << length);
      VARIANT v;
      VariantInit(&v);
      v.vt = VT_ARRAY | VT_I4;
      v.parray = SafeArrayCreateVector(element, 0, length);
      ASSERT_TRUE(CopyToVariantArray(bytes.data(), 1416, &v));
      EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
      EXPECT_EQ(SafeArrayGetElemsize(v.parray), 4u);
      EXPECT_EQ(Shape(v.parray).upper - Shape(v.parray).lower + 1, 354);
      std::vector<uint8_t> back(1416);
      ASSERT_TRUE(CopyFromVariantArray(&v, back.data(), 1416));
      EXPECT_EQ(back, bytes);
      VariantClear(&v);
    }
  }
}

// A host array descriptor of the right shape without its data (as SafeArrayAllocDescriptor
// leaves one) is neither written nor read.
TEST(VariantArrayCopies, AnArrayWithoutDataIsRefused) {
  std::vector<uint8_t> bytes(16, 1);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 4);
  void* data = nullptr;
  // The data pointer is saved before it is taken out of the descriptor; without it the block could
  // not be freed. The lock taken here is released at once so that the later check for 0 locks
  // counts only what the copies leave.
  SafeArrayAccessData(v.parray, &data);
  SafeArrayUnaccessData(v.parray);
  v.parray->pvData = nullptr;
  EXPECT_FALSE(CopyToVariantArray(bytes.data(), 16, &v));
  EXPECT_FALSE(CopyFromVariantArray(&v, bytes.data(), 16));
  EXPECT_EQ(v.parray->cLocks, 0u) << "the array is left unlocked";
  v.parray->pvData = data;  // given back for the clean-up
  VariantClear(&v);
}

TEST(VariantArrayCopies, BytesRoundTripInOrder) {
  std::vector<uint8_t> bytes(1416);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 7);
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(CopyToVariantArray(bytes.data(), 1416, &v));
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  // Element 1 is bytes 4 to 7, which are 28, 35, 42 and 49. With the lowest byte first that is
  // 0x312A231C.
  EXPECT_EQ(static_cast<int32_t*>(data)[1], 7 * 4 | (7 * 5) << 8 | (7 * 6) << 16 | (7 * 7) << 24);
  SafeArrayUnaccessData(v.parray);
  std::vector<uint8_t> back(1416);
  ASSERT_TRUE(CopyFromVariantArray(&v, back.data(), 1416));
  EXPECT_EQ(back, bytes);

  VARIANT ref;
  VariantInit(&ref);
  // The reference points at v's array pointer and owns nothing, so only v is cleared at the end.
  ref.vt = VT_BYREF | VT_ARRAY | VT_I4;
  ref.pparray = &v.parray;
  // Zeroed so that the comparison below cannot pass on the bytes of the first copy.
  std::fill(back.begin(), back.end(), 0);
  ASSERT_TRUE(CopyFromVariantArray(&ref, back.data(), 1416));
  EXPECT_EQ(back, bytes);
  VariantClear(&v);
}

TEST(VariantArrayCopies, ArgumentsThatCannotHoldTheBlockAreRefused) {
  uint8_t out[16] = {};
  VARIANT v;
  VariantInit(&v);
  EXPECT_FALSE(CopyFromVariantArray(&v, out, 16));  // empty
  EXPECT_FALSE(CopyFromVariantArray(nullptr, out, 16));
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 3);  // 12 bytes
  EXPECT_FALSE(CopyFromVariantArray(&v, out, 16));
  EXPECT_TRUE(CopyFromVariantArray(&v, out, 12));
  VariantClear(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = nullptr;
  EXPECT_FALSE(CopyFromVariantArray(&v, out, 4));
  // 200 bytes would be plenty for the 4 asked for; the element type alone rules the array out.
  v.vt = VT_ARRAY | VT_I2;
  v.parray = SafeArrayCreateVector(VT_I2, 0, 100);
  EXPECT_FALSE(CopyFromVariantArray(&v, out, 4));
  VariantClear(&v);
  // Each bound is an element count and then a lower bound: 4 by 4 elements, large enough, but
  // refused for its second dimension.
  SAFEARRAYBOUND bounds[2] = {{4, 0}, {4, 0}};
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreate(VT_I4, 2, bounds);
  EXPECT_FALSE(CopyFromVariantArray(&v, out, 4));
  VariantClear(&v);
}

// Every array call that fails (create, resize, data access) ends the copy with false and leaves
// the VARIANT holding nothing locked or lost: clearing it frees whatever it holds.
TEST(VariantArrayCopies, AFailedArrayCallEndsTheCopy) {
  const std::vector<uint8_t> bytes(16, 0x5A);
  struct Case {
    const char* name;
    std::function<void(VARIANT&)> hold;
  };
  // Captured by value, because the returned function runs after these parameters are gone.
  auto array = [](LONG lower, ULONG elements) {
    return [=](VARIANT& v) {
      v.vt = VT_ARRAY | VT_I4;
      v.parray = SafeArrayCreateVector(VT_I4, lower, elements);
    };
  };
  const Case cases[] = {
      {"empty", [](VARIANT&) {}},
      {"a string",
       [](VARIANT& v) {
         v.vt = VT_BSTR;
         v.bstrVal = SysAllocString(ORVEX_W("text"));
       }},
      {"an array of another length", array(1, 10)},
      {"an array of the length", array(0, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outlive a single run: the first function fills them and the second checks and clears
    // them before the next run starts.
    VARIANT v;
    bool copied = false;
    ForEachResourceFault(
        FaultSite::SafeArray,
        [&](uint32_t) {
          VariantInit(&v);
          c.hold(v);
          copied = CopyToVariantArray(bytes.data(), 16, &v);
        },
        [&](uint32_t call) {
          EXPECT_EQ(copied, call == 0);
          // After a failure the VARIANT may hold something other than an array, and parray is
          // meaningful only under this type.
          if (v.vt == (VT_ARRAY | VT_I4)) {
            EXPECT_EQ(v.parray->cLocks, 0u);
          }
          VariantClear(&v);
        });
  }

  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(CopyToVariantArray(bytes.data(), 16, &v));
  uint8_t out[16] = {};
  bool read = false;
  ForEachResourceFault(
      FaultSite::SafeArray,
      [&](uint32_t) {
        std::fill(std::begin(out), std::end(out), 0);
        read = CopyFromVariantArray(&v, out, 16);
      },
      [&](uint32_t call) {
        EXPECT_EQ(read, call == 0);
        // The last byte tells whether the copy reached the end; after a failed call it must still
        // be the 0 set before the run.
        EXPECT_EQ(out[15], call == 0 ? 0x5A : 0);
        EXPECT_EQ(v.parray->cLocks, 0u);
      });
  VariantClear(&v);
}

}  // namespace
