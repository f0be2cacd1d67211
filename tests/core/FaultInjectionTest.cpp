// The resource-fault hook itself: which calls an armed site fails, and the BSTR and SAFEARRAY
// calls of the library as fault sites.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/OleAllocation.h"
#include "platform/WideText.h"
#include "tests/support/ResourceFaults.h"

namespace {

// Calls are counted from 1, and 0 arms no failure. With call 3, Once fails the third call alone
// and FromThenOn fails the third to the fifth.
TEST(FaultInjection, AnArmedSiteFailsItsNthCallOnceOrFromThenOn) {
  struct Case {
    uint32_t call;
    FaultRepeat repeat;
    std::vector<bool> failures;  // of five calls
  };
  const Case cases[] = {
      {0, FaultRepeat::Once, {false, false, false, false, false}},
      {1, FaultRepeat::Once, {true, false, false, false, false}},
      {3, FaultRepeat::Once, {false, false, true, false, false}},
      {3, FaultRepeat::FromThenOn, {false, false, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << " " << static_cast<int>(c.repeat));
    // Arming again also restarts the count, which is why each case can expect exactly five calls.
    ArmFault(FaultSite::SocketOpen, c.call, c.repeat);
    std::vector<bool> failures;
    for (int i = 0; i < 5; ++i)
      failures.push_back(FaultInjected(FaultSite::SocketOpen));
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(FaultSiteCalls(FaultSite::SocketOpen), 5u);
    EXPECT_FALSE(FaultInjected(FaultSite::SerialPortOpen)) << "another site is not armed";
  }
  // Disarming clears the count as well, so the single call after it is reported as 1. The second
  // DisarmFaults keeps that call out of the counts that later tests see.
  DisarmFaults();
  EXPECT_FALSE(FaultInjected(FaultSite::SocketOpen));
  EXPECT_EQ(FaultSiteCalls(FaultSite::SocketOpen), 1u);
  DisarmFaults();
}

TEST(FaultInjection, EveryOleCallOfTheLibraryIsASite) {
  struct Case {
    const char* name;
    FaultSite site;
    std::function<bool()> call;  // true when it succeeded; frees what it made
  };
  // The array is made and destroyed with the system calls directly, not the library's wrappers, so
  // that the armed fault meets the call under test and not the setup.
  auto arrayCall = [](const std::function<HRESULT(SAFEARRAY*)>& use) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 4);
    const bool ok = SUCCEEDED(use(array));
    SafeArrayDestroy(array);
    return ok;
  };
  // Frees the object if there is one and reports whether the call made it, so an injected null is
  // not passed to the free function.
  auto made = [](void* made, const std::function<void()>& free) {
    if (made == nullptr) return false;
    free();
    return true;
  };
  const Case cases[] = {
      {"SysAllocString", FaultSite::BstrAllocation,
       [&] {
         BSTR b = AllocateBstr(ORVEX_W("ab"));
         return made(b, [&] { SysFreeString(b); });
       }},
      {"SysAllocStringLen", FaultSite::BstrAllocation,
       [&] {
         BSTR b = AllocateBstrLen(nullptr, 3);
         return made(b, [&] { SysFreeString(b); });
       }},
      {"SysAllocStringByteLen", FaultSite::BstrAllocation,
       [&] {
         BSTR b = AllocateBstrByteLen("abc", 3);
         return made(b, [&] { SysFreeString(b); });
       }},
      {"SafeArrayCreate", FaultSite::SafeArray,
       [&] {
         SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 1}};
         SAFEARRAY* a = CreateSafeArray(VT_I4, 2, bounds);
         return made(a, [&] { SafeArrayDestroy(a); });
       }},
      {"SafeArrayCreateVector", FaultSite::SafeArray,
       [&] {
         SAFEARRAY* a = CreateSafeArrayVector(VT_I4, 0, 4);
         return made(a, [&] { SafeArrayDestroy(a); });
       }},
      {"SafeArrayRedim", FaultSite::SafeArray,
       [&] {
         return arrayCall([](SAFEARRAY* a) {
           SAFEARRAYBOUND bound{8, 0};
           return RedimSafeArray(a, &bound);
         });
       }},
      {"SafeArrayAccessData", FaultSite::SafeArray,
       [&] {
         return arrayCall([](SAFEARRAY* a) {
           void* data = nullptr;
           const HRESULT hr = AccessSafeArrayData(a, &data);
           // The access takes a lock on the array, and SafeArrayDestroy refuses a locked array, so
           // it must be released before arrayCall destroys it.
           if (SUCCEEDED(hr)) SafeArrayUnaccessData(a);
           return hr;
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run 0 has no fault and must succeed; in the others the wrapper must report the failure as
    // null or a failed HRESULT.
    ForEachResourceFault(
        c.site, [&](uint32_t call) { EXPECT_EQ(c.call(), call == 0); }, [](uint32_t) {});
  }
}

}  // namespace
