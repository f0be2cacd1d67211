// BSTR, VARIANT and SAFEARRAY for hosts outside Windows, laid out as on Windows.
//
// A BSTR points at its UTF-16 units; the 4 bytes before them hold the byte length and a 0 unit
// follows them. Made from a null text, its units are left uninitialised for the caller to fill.
//
// A SAFEARRAY made here is preceded by a 16-byte prefix whose first 2 bytes hold its element
// type, as FADF_HAVEVARTYPE arrays are on Windows.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/OleAutomation.h"
#include "platform/WideText.h"

namespace {

constexpr size_t kArrayPrefix = 16;

uint32_t ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_BOOL:
      return 2;
    case VT_I4:
      return 4;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

VARTYPE StoredType(const SAFEARRAY* array) {
  VARTYPE vt;
  std::memcpy(&vt, reinterpret_cast<const unsigned char*>(array) - kArrayPrefix, sizeof vt);
  return vt;
}

uint64_t ElementCount(const SAFEARRAY* array) {
  uint64_t count = 1;
  for (USHORT d = 0; d < array->cDims; ++d)
    count *= array->rgsabound[d].cElements;
  return count;
}

void ReleaseElements(SAFEARRAY* array, uint64_t from, uint64_t to) {
  if (array->pvData == nullptr) return;
  if (array->fFeatures & FADF_BSTR) {
    BSTR* items = static_cast<BSTR*>(array->pvData);
    for (uint64_t i = from; i < to; ++i) {
      SysFreeString(items[i]);
      items[i] = nullptr;
    }
  } else if (array->fFeatures & FADF_VARIANT) {
    VARIANT* items = static_cast<VARIANT*>(array->pvData);
    for (uint64_t i = from; i < to; ++i)
      VariantClear(&items[i]);
  }
}

// The block of a BSTR of `length` bytes: the prefix, the bytes, which are left for the caller to
// fill, and the terminator. Behind an odd length one more 0 byte, so that the units after the
// text are whole 0 units and a scan for the first 0 unit stays inside the block.
BSTR AllocateBstrBlock(UINT length) {
  if (length > std::numeric_limits<UINT>::max() - 16) return nullptr;
  const size_t trailer = 2 + (length & 1);
  auto* block = static_cast<unsigned char*>(std::malloc(size_t{length} + 4 + trailer));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &length, 4);
  std::memset(block + 4 + size_t{length}, 0, trailer);
  return reinterpret_cast<BSTR>(block + 4);
}

}  // namespace

extern "C" {

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
  BSTR result = AllocateBstrBlock(length);
  if (result != nullptr && bytes != nullptr) std::memcpy(result, bytes, length);
  return result;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > (std::numeric_limits<UINT>::max() - 16) / 2) return nullptr;
  BSTR result = AllocateBstrBlock(length * 2);
  if (result != nullptr && text != nullptr) std::memcpy(result, text, size_t{length} * 2);
  return result;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(WideLength(text)));
}

UINT SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  UINT length;
  std::memcpy(&length, reinterpret_cast<unsigned char*>(text) - 4, 4);
  return length;
}

UINT SysStringLen(BSTR text) {
  return SysStringByteLen(text) / 2;
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(reinterpret_cast<unsigned char*>(text) - 4);
}

void VariantInit(VARIANT* v) {
  if (v == nullptr) return;
  std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v) {
  if (v == nullptr) return E_INVALIDARG;
  if ((v->vt & VT_BYREF) == 0) {
    if (v->vt & VT_ARRAY) {
      SafeArrayDestroy(v->parray);
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    }
  }
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
  return S_OK;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  const uint32_t size = ElementSize(vt);
  if (size == 0 || dims == 0 || dims > 64 || bounds == nullptr) return nullptr;
  uint64_t count = 1;
  for (UINT d = 0; d < dims; ++d) {
    count *= bounds[d].cElements;
    if (count * size > std::numeric_limits<uint32_t>::max()) return nullptr;
  }
  const size_t header = sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
  auto* block = static_cast<unsigned char*>(std::calloc(1, kArrayPrefix + header));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &vt, sizeof vt);
  auto* array = reinterpret_cast<SAFEARRAY*>(block + kArrayPrefix);
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = FADF_HAVEVARTYPE;
  if (vt == VT_BSTR) array->fFeatures |= FADF_BSTR;
  if (vt == VT_VARIANT) array->fFeatures |= FADF_VARIANT;
  array->cbElements = size;
  // Windows keeps the bounds in reverse order of the dimensions.
  for (UINT d = 0; d < dims; ++d)
    array->rgsabound[d] = bounds[dims - 1 - d];
  array->pvData = std::calloc(count == 0 ? 1 : count, size);
  if (array->pvData == nullptr) {
    std::free(block);
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  ReleaseElements(array, 0, ElementCount(array));
  std::free(array->pvData);
  std::free(reinterpret_cast<unsigned char*>(array) - kArrayPrefix);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
  return array == nullptr ? 0 : array->cDims;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
  return array == nullptr ? 0 : array->cbElements;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = StoredType(array);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound) {
  if (array == nullptr || lowerBound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *lowerBound = array->rgsabound[array->cDims - dim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound) {
  if (array == nullptr || upperBound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = array->rgsabound[array->cDims - dim];
  *upperBound = static_cast<LONG>(static_cast<int64_t>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* newBound) {
  if (array == nullptr || newBound == nullptr || array->cDims == 0) return E_INVALIDARG;
  if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  // Only the last dimension (stored first) changes.
  const uint64_t oldCount = ElementCount(array);
  uint64_t rest = 1;
  for (USHORT d = 1; d < array->cDims; ++d)
    rest *= array->rgsabound[d].cElements;
  const uint64_t newCount = rest * newBound->cElements;
  if (newCount * array->cbElements > std::numeric_limits<uint32_t>::max()) return E_OUTOFMEMORY;
  if (newCount < oldCount) ReleaseElements(array, newCount, oldCount);
  void* data = std::realloc(array->pvData, newCount == 0 ? 1 : newCount * array->cbElements);
  if (data == nullptr) return E_OUTOFMEMORY;
  if (newCount > oldCount) {
    std::memset(static_cast<unsigned char*>(data) + oldCount * array->cbElements, 0,
                (newCount - oldCount) * array->cbElements);
  }
  array->pvData = data;
  array->rgsabound[0].cElements = newBound->cElements;
  array->rgsabound[0].lLbound = newBound->lLbound;
  return S_OK;
}

}  // extern "C"
