// The resource-fault loop of the tests, the counterpart of ForEachLinkFault for the system's
// resources (platform/FaultInjection.h): count the calls of a clean run, then fail each in turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/FaultInjection.h"

// Runs `run(0)` with `site` only counted, then `run(call)` once for each call of the site that
// the clean run made, with that call failing (FromThenOn: it and every later one). `check(call)`
// follows each run, with nothing failing any more, so that it may call the library again (a
// later start that must work). Every site is disarmed at the end, also after a failed assertion.
inline void ForEachResourceFault(FaultSite site, const std::function<void(uint32_t call)>& run,
                                 const std::function<void(uint32_t call)>& check,
                                 FaultRepeat repeat = FaultRepeat::Once) {
  struct Disarm {
    ~Disarm() { DisarmFaults(); }
  } disarm;
  ArmFault(site, 0);
  run(0);
  const uint32_t calls = FaultSiteCalls(site);
  ArmFault(site, 0);
  check(0);
  EXPECT_GT(calls, 0u) << "the clean run made no call of the site";
  for (uint32_t call = 1; call <= calls; ++call) {
    SCOPED_TRACE("resource call " + std::to_string(call) + " of " + std::to_string(calls) +
                 " fails");
    ArmFault(site, call, repeat);
    run(call);
    EXPECT_GE(FaultSiteCalls(site), call) << "the failing call was not made";
    ArmFault(site, 0);
    check(call);
  }
}
