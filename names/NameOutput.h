// Where a name that a read hands the host goes: a VARIANT, which becomes VT_BSTR with the new
// name (its former content is neither cleared nor freed), or a BSTR*, which gets the new name
// (the BSTR that was there is not freed). Either is written only on success.
#pragma once

#include "platform/OleAutomation.h"
#include "platform/WideText.h"

class NameOutput {
 public:
  static NameOutput Variant(VARIANT* variant) { return NameOutput(variant, nullptr); }
  static NameOutput Bstr(BSTR* text) { return NameOutput(nullptr, text); }

  bool IsNull() const { return variant_ == nullptr && text_ == nullptr; }

  // Makes a new BSTR of the name and stores it; throws std::bad_alloc, with nothing stored, when
  // the BSTR cannot be had.
  void Store(const WideString& name) const;

 private:
  NameOutput(VARIANT* variant, BSTR* text) : variant_(variant), text_(text) {}
  VARIANT* variant_;
  BSTR* text_;
};

// The string of a name argument that arrives as a VARIANT: true with its BSTR (which may be null,
// a blank name) for a VARIANT of type VT_BSTR, false for any other.
bool VariantName(const VARIANT& variant, const WCHAR*& name);
