#include "core/VariantArrays.h"

#include <cstring>

#include "platform/OleAllocation.h"

namespace {

constexpr VARTYPE kArrayOfI4 = VT_ARRAY | VT_I4;

// The array a VARIANT holds, if it is a VT_I4 array (directly or through one VT_BYREF).
SAFEARRAY* HeldArray(const VARIANT* v) {
  if (v == nullptr) return nullptr;
  if (v->vt == kArrayOfI4) return v->parray;
  if (v->vt == (VT_BYREF | kArrayOfI4)) return v->pparray == nullptr ? nullptr : *v->pparray;
  return nullptr;
}

}  // namespace

bool PrepareVariantArray(VARIANT* v, uint32_t byteCount) {
  if (v == nullptr) return false;
  const uint32_t elements = byteCount / 4;
  // Only a one-dimensional array of 4-byte elements is kept: one whose elements have another
  // size, whatever its VARIANT type says, could not take byteCount bytes in byteCount / 4 of them.
  if (v->vt == kArrayOfI4 && v->parray != nullptr && SafeArrayGetDim(v->parray) == 1 &&
      SafeArrayGetElemsize(v->parray) == 4) {
    LONG lower = 0;
    LONG upper = 0;
    if (FAILED(SafeArrayGetLBound(v->parray, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(v->parray, 1, &upper))) {
      return false;
    }
    if (int64_t{upper} - lower + 1 == int64_t{elements}) return true;
    SAFEARRAYBOUND bound{elements, lower};
    return SUCCEEDED(RedimSafeArray(v->parray, &bound));
  }
  VariantClear(v);
  SAFEARRAY* array = CreateSafeArrayVector(VT_I4, 0, elements);
  if (array == nullptr) return false;
  v->vt = kArrayOfI4;
  v->parray = array;
  return true;
}

bool CopyToVariantArray(const void* source, uint32_t byteCount, VARIANT* v) {
  if (!PrepareVariantArray(v, byteCount)) return false;
  void* data = nullptr;
  if (FAILED(AccessSafeArrayData(v->parray, &data))) return false;
  // A descriptor without its data (the host's own array) takes nothing.
  const bool written = data != nullptr || byteCount < 4;
  if (data != nullptr && byteCount != 0) std::memcpy(data, source, byteCount / 4 * 4);
  SafeArrayUnaccessData(v->parray);
  return written;
}

bool CopyFromVariantArray(const VARIANT* v, void* destination, uint32_t byteCount) {
  SAFEARRAY* array = HeldArray(v);
  if (array == nullptr || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 4) {
    return false;
  }
  LONG lower = 0;
  LONG upper = 0;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return false;
  }
  const int64_t elements = int64_t{upper} - lower + 1;
  if (elements < 0 || elements * 4 < int64_t{byteCount}) return false;
  void* data = nullptr;
  if (FAILED(AccessSafeArrayData(array, &data))) return false;
  const bool read = data != nullptr || byteCount == 0;
  if (data != nullptr && byteCount != 0) std::memcpy(destination, data, byteCount);
  SafeArrayUnaccessData(array);
  return read;
}
