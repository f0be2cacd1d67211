// The OLE Automation types and calls of the host boundary: BSTR, VARIANT and SAFEARRAY.
// On Windows these are the system's own. Elsewhere the library provides them with the Windows
// memory layouts, exported so that a host can build its arguments with the calls it knows.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"
#include "platform/WideText.h"

#if defined(_WIN32)
// windows.h must come first: oleauto.h builds on its types.
#include <windows.h>

#include <oleauto.h>
#else

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef uint16_t VARTYPE;
typedef int32_t HRESULT;
typedef int16_t VARIANT_BOOL;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef uint32_t UINT;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UI1 = 17,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

enum : HRESULT {
  S_OK = 0,
  E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E),
  E_INVALIDARG = static_cast<HRESULT>(0x80070057),
  E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF),
  DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D),
  DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B),
  DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008),
};

enum : USHORT {
  FADF_AUTO = 0x0001,
  FADF_STATIC = 0x0002,
  FADF_FIXEDSIZE = 0x0010,
  FADF_BSTR = 0x0100,
  FADF_VARIANT = 0x0800,
  FADF_HAVEVARTYPE = 0x0080,
};

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};

struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  union {
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    SAFEARRAY* parray;
    int32_t* plVal;
    BSTR* pbstrVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    struct {
      void* pvRecord;
      void* pRecInfo;
    } brecVal;
  };
};
typedef VARIANT VARIANTARG;

extern "C" {
ORVEX_VISIBLE BSTR SysAllocString(const OLECHAR* text);
ORVEX_VISIBLE BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
ORVEX_VISIBLE BSTR SysAllocStringByteLen(const char* bytes, UINT length);
ORVEX_VISIBLE UINT SysStringLen(BSTR text);
ORVEX_VISIBLE UINT SysStringByteLen(BSTR text);
ORVEX_VISIBLE void SysFreeString(BSTR text);
ORVEX_VISIBLE void VariantInit(VARIANT* v);
ORVEX_VISIBLE HRESULT VariantClear(VARIANT* v);
ORVEX_VISIBLE SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
ORVEX_VISIBLE SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
ORVEX_VISIBLE HRESULT SafeArrayDestroy(SAFEARRAY* array);
ORVEX_VISIBLE UINT SafeArrayGetDim(SAFEARRAY* array);
ORVEX_VISIBLE UINT SafeArrayGetElemsize(SAFEARRAY* array);
ORVEX_VISIBLE HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
ORVEX_VISIBLE HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound);
ORVEX_VISIBLE HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound);
ORVEX_VISIBLE HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
ORVEX_VISIBLE HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
ORVEX_VISIBLE HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* newBound);
}

#endif
