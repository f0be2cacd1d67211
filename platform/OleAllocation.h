// The BSTR and SAFEARRAY calls that take or touch memory, as the library's own code makes them:
// each is the system's call (the library's own on Linux) behind a fault site, so that the tests
// can fail it (platform/FaultInjection.h). The library calls these, never the system's functions
// of the same job; a host's calls, and the tests' own, go to the system as they are.
#pragma once

#include "platform/FaultInjection.h"
#include "platform/OleAutomation.h"

// SysAllocString: null when it fails.
inline BSTR AllocateBstr(const OLECHAR* text) {
  if (FaultInjected(FaultSite::BstrAllocation)) return nullptr;
  return SysAllocString(text);
}

// SysAllocStringLen: null when it fails. With a null text the units are left for the caller to
// fill (only the terminator is written).
inline BSTR AllocateBstrLen(const OLECHAR* text, UINT length) {
  if (FaultInjected(FaultSite::BstrAllocation)) return nullptr;
  return SysAllocStringLen(text, length);
}

// SysAllocStringByteLen: null when it fails.
inline BSTR AllocateBstrByteLen(const char* bytes, UINT length) {
  if (FaultInjected(FaultSite::BstrAllocation)) return nullptr;
  return SysAllocStringByteLen(bytes, length);
}

// SafeArrayCreate: null when it fails.
inline SAFEARRAY* CreateSafeArray(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (FaultInjected(FaultSite::SafeArray)) return nullptr;
  return SafeArrayCreate(vt, dims, bounds);
}

// SafeArrayCreateVector: null when it fails.
inline SAFEARRAY* CreateSafeArrayVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  if (FaultInjected(FaultSite::SafeArray)) return nullptr;
  return SafeArrayCreateVector(vt, lowerBound, elements);
}

// SafeArrayRedim: a failure leaves the array as it was.
inline HRESULT RedimSafeArray(SAFEARRAY* array, SAFEARRAYBOUND* newBound) {
  if (FaultInjected(FaultSite::SafeArray)) return E_OUTOFMEMORY;
  return SafeArrayRedim(array, newBound);
}

// SafeArrayAccessData: on failure the array is not locked and *data is not written.
inline HRESULT AccessSafeArrayData(SAFEARRAY* array, void** data) {
  if (FaultInjected(FaultSite::SafeArray)) return E_UNEXPECTED;
  return SafeArrayAccessData(array, data);
}
