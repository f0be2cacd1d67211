// Event capture with one of its resources failing at each call a start makes (the listener
// thread, its socket or its serial port): the start returns 0 and leaves no listener, no run or
// busy flag and nothing open behind it, so that the next start on the same socket or port works.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "ORVEXDLL.h"
#include "capture/EventCapture.h"
#include "core/CaptureBusyFlag.h"
#include "tests/support/ResourceFaults.h"

inline void ExpectEachFailureFailsTheStartCleanly(FaultSite site,
                                                  const std::function<int32_t()>& start) {
  int32_t result = -1;
  ForEachResourceFault(
      site, [&](uint32_t) { result = start(); },
      [&](uint32_t call) {
        EXPECT_EQ(result, call == 0 ? 1 : 0);
        if (call != 0) {
          EXPECT_EQ(eventCaptureState.captureThread, nullptr);
          EXPECT_EQ(eventCaptureState.captureRunning.load(), 0u);
          EXPECT_FALSE(CaptureBusy());
          EXPECT_EQ(start(), 1) << "a later start works";
        }
        _StopEventCapture();
        EXPECT_EQ(eventCaptureState.captureThread, nullptr);
      });
}
