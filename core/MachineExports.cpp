// Machine-level exports: brand, last error, version, the .NET flag, host lookup.
#include <string>

#include "ORVEXDLL.h"
#include "core/DeviceRegistry.h"
#include "core/DotNetMode.h"
#include "core/ExportGuard.h"
#include "core/FamilyProbe.h"
#include "core/MachineAddress.h"
#include "platform/CodePages.h"
#include "platform/OleAllocation.h"

namespace {

// Case-insensitive comparison with an ASCII name, as the C library's wide comparison folds
// the letters A to Z.
bool EqualsIgnoringCase(const WCHAR* text, const char* name) {
  // Both sides pass through this fold, so "PELMOR" and "pelmor" match, while letters outside A to
  // Z must match exactly.
  auto fold = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    // The test for the text's end keeps the loop from reading beyond a shorter text: "Pel" stops
    // at index 3.
    if (text[i] == 0 || fold(text[i]) != fold(static_cast<unsigned char>(name[i]))) return false;
  }
  // The name has ended here, so a longer text such as "Pelmor2" is refused.
  return text[i] == 0;
}

}  // namespace

ORVEX_API int32_t ORVEX_STDCALL _SetMachineType(uint32_t machine, const WCHAR* brandText) {
  return WithContext(machine, [&](DeviceContext& context) {
    int32_t result = context.Succeeded();
    if (brandText != nullptr && EqualsIgnoringCase(brandText, "Pelmor")) {
      context.brand = 0;
      if (context.family == 0) context.version = 0;
    } else if (brandText != nullptr && EqualsIgnoringCase(brandText, "Tamsova")) {
      context.brand = 1;
      // Only family 0 moves to 1, and a later switch to "Pelmor" does not move it back.
      if (context.family == 0) {
        context.family = 1;
        context.version = 0;
      }
    } else {
      result = context.RejectArgument();
    }
    WriteTypeDebugText(context);
    return result;
  });
}

ORVEX_API void ORVEX_STDCALL _DotNET(void) {
  dotNetMode.store(1);
}

ORVEX_API int32_t ORVEX_STDCALL _GetLastError(uint32_t machine, uint32_t* code) {
  // Stored before the context is looked up, so the host reads this code if the body below never
  // runs.
  if (code != nullptr) *code = kErrorRefused;
  return WithContext(machine, [&](DeviceContext& context) {
    if (code == nullptr) return context.RejectArgument();
    *code = context.lastError;
    return 1;
  });
}

ORVEX_API uint32_t ORVEX_STDCALL _GetInternalFwVer(uint32_t machine) {
  return WithContext<uint32_t>(machine, 0,
                               [](DeviceContext& context) -> uint32_t { return context.version; });
}
ORVEX_API int32_t ORVEX_STDCALL _GetMachineIP(const WCHAR* prefix, int32_t number, BSTR* text) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    if (text == nullptr || prefix == nullptr) return 0;
    std::string ansi;
    std::string name;
    if (!WideToAnsi(CodePage::Thread, prefix, WideLength(prefix), ansi)) return 0;
    // Prefix "AB" and number 7 give "AB_00000007"; with an eight-digit number the prefix can have
    // at most 10 bytes.
    if (!BuildHostName(ansi, number, name)) return 0;
    uint32_t address = 0;
    if (!LookUpMachineAddress(name, address) || address == 0) return 0;
    const WideString dotted = FormatAddressText(address);
    // The host's variable is written only once the string exists, so every failure above leaves it
    // untouched.
    BSTR result = AllocateBstr(dotted.c_str());
    if (result == nullptr) return 0;
    *text = result;
    return 1;
  });
}
