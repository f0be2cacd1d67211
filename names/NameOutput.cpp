/*
 * Moves names across the automation interface; Store allocates the BSTR before it touches the
 * target.
 */
#include "names/NameOutput.h"

#include <new>

#include "platform/OleAllocation.h"

void NameOutput::Store(const WideString& name) const {
  BSTR text = AllocateBstrLen(name.data(), static_cast<UINT>(name.size()));
  if (text == nullptr) throw std::bad_alloc();
  if (variant_ != nullptr) {
    variant_->vt = VT_BSTR;
    variant_->bstrVal = text;
  } else {
    *text_ = text;
  }
}

bool VariantName(const VARIANT& variant, const WCHAR*& name) {
  if (variant.vt != VT_BSTR) return false;
  // Borrowed, not copied: usable only while the VARIANT's BSTR lives.
  name = variant.bstrVal;
  return true;
}
