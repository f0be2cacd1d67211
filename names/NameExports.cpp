// The name exports: user, company and department names, the NameInfo record of a name, the
// glyph bitmap of a text, and the general XML operation.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "names/CompanyDepartNames.h"
#include "names/GeneralOperationXML.h"
#include "names/GlyphBitmap.h"
#include "names/NameInfoRecords.h"
#include "names/NameOutput.h"
#include "names/UserNames.h"
#include "platform/FieldError.h"

namespace {

// A name argument passed as a BSTR*: null is refused (lastError 4) before anything is sent.
template <typename Operation>
int32_t WithName(DeviceContext& context, BSTR* name, Operation&& operation) {
  // Only the pointer is tested here: a BSTR* that points to a null BSTR passes, and the operation
  // then gets a null text.
  if (name == nullptr) return context.RejectArgument();
  return operation(static_cast<const WCHAR*>(*name));
}

// A name argument passed as a VARIANT: one that is not VT_BSTR returns 0 before the lookup; a
// null VARIANT* is refused once the context is found.
template <typename Operation>
int32_t WithVariantName(uint32_t machine, const VARIANT* name, Operation&& operation) {
  // Stays null when the VARIANT pointer is null; the lambda below rejects that case before the
  // text is used.
  const WCHAR* text = nullptr;
  // The type test needs no context, so a VARIANT of another type returns 0 without a new
  // lastError, even when the machine number is unknown.
  if (name != nullptr && !VariantName(*name, text)) return 0;
  return WithContext(machine, [&](DeviceContext& context) {
    // This test waits for the context because RejectArgument records its error there.
    if (name == nullptr) return context.RejectArgument();
    return operation(context, text);
  });
}

}  // namespace

// The first and fourth arguments are unnamed and ignored. A null VARIANT pointer is not tested
// here: it travels on as a NameOutput whose IsNull is true.
ORVEX_API int32_t ORVEX_STDCALL _GetUserName(uint32_t, uint32_t machine, uint32_t enrollNumber,
                                             uint32_t, VARIANT* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetUserNameByFamily(context, machine, enrollNumber, NameOutput::Variant(name));
  });
}

// Same read as _GetUserName; only the NameOutput differs, so the name is stored through a BSTR*
// and no VARIANT type is set.
ORVEX_API int32_t ORVEX_STDCALL _GetUserName1(uint32_t machine, uint32_t enrollNumber, BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetUserNameByFamily(context, machine, enrollNumber, NameOutput::Bstr(name));
  });
}

// The VARIANT's type is judged before the machine is looked up. A VT_BSTR holding a null BSTR is
// accepted and goes on as a null text.
ORVEX_API int32_t ORVEX_STDCALL _SetUserName(uint32_t, uint32_t machine, uint32_t enrollNumber,
                                             uint32_t, VARIANT* name) {
  return WithVariantName(machine, name, [&](DeviceContext& context, const WCHAR* text) {
    return SetUserNameByFamily(context, machine, enrollNumber, text);
  });
}

// Here the context is found first and the name pointer is tested inside it, so an unknown machine
// is dealt with before a null name.
ORVEX_API int32_t ORVEX_STDCALL _SetUserName1(uint32_t machine, uint32_t enrollNumber, BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return WithName(context, name, [&](const WCHAR* text) {
      return SetUserNameByFamily(context, machine, enrollNumber, text);
    });
  });
}

ORVEX_API int32_t ORVEX_STDCALL _GetCompanyName(uint32_t machine, VARIANT* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetCompanyNameByFamily(context, machine, NameOutput::Variant(name));
  });
}

ORVEX_API int32_t ORVEX_STDCALL _GetCompanyName1(uint32_t machine, BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetCompanyNameByFamily(context, machine, NameOutput::Bstr(name));
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetCompanyName(uint32_t machine, int32_t mode, VARIANT* name) {
  // The cast keeps the bits of mode, so -1 reaches the operation as 4294967295.
  return WithVariantName(machine, name, [&](DeviceContext& context, const WCHAR* text) {
    return SetCompanyNameByFamily(context, machine, static_cast<uint32_t>(mode), text);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetCompanyName1(uint32_t machine, int32_t mode, BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return WithName(context, name, [&](const WCHAR* text) {
      return SetCompanyNameByFamily(context, machine, static_cast<uint32_t>(mode), text);
    });
  });
}

// The index and kind are handed on unchanged, and the name comes back through a BSTR* only.
ORVEX_API int32_t ORVEX_STDCALL _GetDepartName(uint32_t machine, int32_t index, int32_t kind,
                                               BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDepartNameByFamily(context, machine, index, kind, NameOutput::Bstr(name));
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetDepartName(uint32_t machine, int32_t index, int32_t kind,
                                               BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return WithName(context, name, [&](const WCHAR* text) {
      return SetDepartNameByFamily(context, machine, index, kind, text);
    });
  });
}

// The context supplies the family and version that choose the record. The name pointer is tested
// before the document pointer, which AddNameGlyphByFamily tests itself; either one being null ends
// in RejectArgument.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryNameGlyph(uint32_t machine, BSTR* document,
                                                        BSTR* name) {
  return WithContext(machine, [&](DeviceContext& context) {
    return WithName(context, name, [&](const WCHAR* text) {
      return AddNameGlyphByFamily(context, document, text);
    });
  });
}

// Takes no machine number and finds no context, so no lastError is set for this call: the result
// alone tells success from failure. Guarded is given 0 as its fallback, the same value
// AddBinaryGlyph returns when it refuses its arguments.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryGlyph(BSTR* document, const WCHAR* text, int32_t rows,
                                                    int32_t cols, BSTR fontDocument) {
  return Guarded<int32_t>(0,
                          [&] { return AddBinaryGlyph(document, text, rows, cols, fontDocument); });
}

// The operation reports a field error as a flag in its outcome. The flag is carried out of the
// lambda and acted on only after WithContext has returned.
ORVEX_API int32_t ORVEX_STDCALL _GeneralOperationXML(uint32_t machine, BSTR* document) {
  const GeneralOperationOutcome outcome = WithContext<GeneralOperationOutcome>(
      machine, GeneralOperationOutcome{},
      [&](DeviceContext& context) { return GeneralOperationXML(context, document); });
  // Raised here, where no object of the operation is left.
  if (outcome.fieldError) RaiseFieldError();
  return outcome.result;
}
