// Resource faults for the tests: each place where the library takes a resource from the system
// (a fault site) asks FaultInjected(site) just before the system call and, when the answer is
// true, goes on as if that call had failed. A test arms "fail the N-th call of site S, once or
// from then on" and counts the calls. Test builds (ORVEX_TESTS, which defines
// ORVEX_FAULT_INJECTION) have the hook; in any other build FaultInjected is a constant false and
// every site compiles to nothing.
//
// A new resource site: add its name to FaultSite (before Count) and, at the call that takes the
// resource, fail as the system would, e.g.
//
//   if (FaultInjected(FaultSite::PageAllocation)) return nullptr;  // as a refused mmap
//
// A BSTR or SAFEARRAY the library makes goes through platform/OleAllocation.h, whose calls are
// the sites of those two resources; never call the system's functions for them directly.
//
// A new test: tests/support/ResourceFaults.h runs an operation clean to count a site's calls,
// then once with each of those calls failing in turn:
//
//   ForEachResourceFault(FaultSite::PageAllocation, [&] { result = Operation(); },
//                        [&](uint32_t call) { EXPECT_EQ(result, call == 0 ? 1 : 0); });
#pragma once

#include <cstddef>
#include <cstdint>

enum class FaultSite : uint32_t {
  PageAllocation,     // AllocatePages
  ContextAllocation,  // a machine number's DeviceContext
  BstrAllocation,     // the BSTR allocations of platform/OleAllocation.h
  SafeArray,          // its SAFEARRAY calls: create, resize, data access
  ThreadCreation,     // the system thread of a platform/Thread.h thread (Linux: at its resume)
  SocketOpen,         // UdpSocket::Open
  SerialPortOpen,     // SerialPort::Open
  LargeEnrollBuffer,  // the 27,668-byte enrolment buffer of a context, taken on first use
  Count
};

constexpr size_t kFaultSiteCount = static_cast<size_t>(FaultSite::Count);

enum class FaultRepeat { Once, FromThenOn };

#if defined(ORVEX_FAULT_INJECTION)

#include <atomic>

struct FaultSiteState {
  std::atomic<uint32_t> calls{0};
  std::atomic<uint32_t> failingCall{0};  // 0: none
  std::atomic<bool> fromThenOn{false};
};

inline FaultSiteState faultSiteStates[kFaultSiteCount];

// Counts the call; true when it is to fail. Safe on any thread.
inline bool FaultInjected(FaultSite site) {
  FaultSiteState& state = faultSiteStates[static_cast<size_t>(site)];
  const uint32_t call = state.calls.fetch_add(1) + 1;
  const uint32_t failing = state.failingCall.load();
  return failing != 0 && (call == failing || (call > failing && state.fromThenOn.load()));
}

// Restarts the site's count and makes its `call`-th call from now fail (0: none, only counted);
// with FromThenOn every later call fails too.
inline void ArmFault(FaultSite site, uint32_t call, FaultRepeat repeat = FaultRepeat::Once) {
  FaultSiteState& state = faultSiteStates[static_cast<size_t>(site)];
  state.failingCall.store(0);
  state.calls.store(0);
  state.fromThenOn.store(repeat == FaultRepeat::FromThenOn);
  state.failingCall.store(call);
}

// The site's calls since it was last armed (or since DisarmFaults).
inline uint32_t FaultSiteCalls(FaultSite site) {
  return faultSiteStates[static_cast<size_t>(site)].calls.load();
}

// No site fails any more; every count restarts.
inline void DisarmFaults() {
  for (size_t i = 0; i < kFaultSiteCount; ++i)
    ArmFault(static_cast<FaultSite>(i), 0);
}

#else

constexpr bool FaultInjected(FaultSite) {
  return false;
}

#endif
