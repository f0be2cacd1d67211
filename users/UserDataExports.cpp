// The user-data exports: enrolment data, user attributes, the user-id list and the big user id.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "users/BigUserId.h"
#include "users/EnrollData.h"
#include "users/UserAttributes.h"
#include "users/UserIdList.h"

namespace {

EnrollDataParameter VariantData(VARIANT* data) {
  // variantForm is set even when data is null, so the callee can still tell which form the export
  // was called with.
  return {.variant = data, .variantForm = true};
}

EnrollDataParameter PlainData(int32_t* data) {
  return {.plain = data};
}

// The string of a VARIANT that holds one; null for any other VARIANT, which is an absent text.
const BSTR* VariantText(const VARIANT* v) {
  // The result points into the caller's VARIANT and lives no longer than it does. The type must
  // match exactly, so VT_BSTR combined with VT_BYREF gives null, while a VT_BSTR whose string is
  // null gives a non-null pointer to a null BSTR.
  return v != nullptr && v->vt == VT_BSTR ? &v->bstrVal : nullptr;
}

// The three texts of a get into VARIANTs, each made a VT_BSTR without clearing what it held.
int32_t GetBigUserIdIntoVariants(DeviceContext& context, uint32_t machine, uint32_t localOnly,
                                 VARIANT* decimal, VARIANT* hexadecimal, VARIANT* base36) {
  // All three outputs are required here, because each one is written below without a further test.
  if (decimal == nullptr || hexadecimal == nullptr || base36 == nullptr) {
    return context.RejectArgument();
  }
  BSTR texts[3] = {};
  // The strings go to locals first, so a failed get returns before any of the three VARIANTs is
  // changed.
  if (!GetLastBigUserIdAsString(context, machine, localOnly, &texts[0], &texts[1], &texts[2])) {
    return 0;
  }
  VARIANT* const outputs[3] = {decimal, hexadecimal, base36};
  for (int i = 0; i < 3; ++i) {
    outputs[i]->vt = VT_BSTR;
    // The pointer is handed over without copying the string, so it must not be freed here: the
    // caller's VARIANT refers to it from now on.
    outputs[i]->bstrVal = texts[i];
  }
  return 1;
}

}  // namespace

// The unnamed third parameter is ignored but must stay, since callers pass a value in that place;
// without it, backupNumber and all that follows would be read from the wrong argument.
ORVEX_API int32_t ORVEX_STDCALL _GetEnrollData(uint32_t machine, uint32_t enrollNumber, uint32_t,
                                               uint32_t backupNumber, uint32_t* privilege,
                                               VARIANT* data, uint32_t* value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetEnrollData(context, machine, enrollNumber, backupNumber, privilege, VariantData(data),
                         value);
  });
}

// Here backupNumber is the third argument, with no ignored one before it, so the argument list
// differs from that of _GetEnrollData in more than the type of data.
ORVEX_API int32_t ORVEX_STDCALL _GetEnrollData1(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t* privilege,
                                                int32_t* data, uint32_t* value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetEnrollData(context, machine, enrollNumber, backupNumber, privilege, PlainData(data),
                         value);
  });
}

// Unlike in the get, privilege and value come by value; data is still a pointer and is wrapped as
// the VARIANT form.
ORVEX_API int32_t ORVEX_STDCALL _SetEnrollData(uint32_t machine, uint32_t enrollNumber, uint32_t,
                                               uint32_t backupNumber, uint32_t privilege,
                                               VARIANT* data, uint32_t value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetEnrollData(context, machine, enrollNumber, backupNumber, privilege, VariantData(data),
                         value);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetEnrollData1(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t privilege,
                                                int32_t* data, uint32_t value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetEnrollData(context, machine, enrollNumber, backupNumber, privilege, PlainData(data),
                         value);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _DeleteEnrollData(uint32_t machine, uint32_t enrollNumber, uint32_t,
                                                  uint32_t backupNumber) {
  return WithContext(machine, [&](DeviceContext& context) {
    return DeleteEnrollData(context, machine, enrollNumber, backupNumber);
  });
}

// The enable flag is passed on as it comes, and EnableUser sends it without a range test.
ORVEX_API int32_t ORVEX_STDCALL _EnableUser(uint32_t machine, uint32_t enrollNumber, uint32_t,
                                            uint32_t backupNumber, uint32_t enableFlag) {
  return WithContext(machine, [&](DeviceContext& context) {
    return EnableUser(context, machine, enrollNumber, backupNumber, enableFlag);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _ModifyPrivilege(uint32_t machine, uint32_t enrollNumber, uint32_t,
                                                 uint32_t backupNumber, uint32_t privilege) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ModifyPrivilege(context, machine, enrollNumber, backupNumber, privilege);
  });
}

// This export has no ignored parameter, so its backup number stands one place earlier than in
// _EnableUser and _ModifyPrivilege.
ORVEX_API int32_t ORVEX_STDCALL _ModifyDuressFP(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t duressFlag) {
  return WithContext(machine, [&](DeviceContext& context) {
    return ModifyDuressFP(context, machine, enrollNumber, backupNumber, duressFlag);
  });
}

// Downloads the list that _GetAllUserID then hands out, so a host calls this first and starts
// fetching after it has returned 1.
ORVEX_API int32_t ORVEX_STDCALL _ReadAllUserID(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return ReadAllUserIds(context, machine); });
}

// Each successful call gives one entry, so a host repeats it until it returns 0. For entries that
// carry a big user id, enrollNumber and enrollMachine both come out as 1, and the id itself is
// left in the context's lastBigUserId.
ORVEX_API int32_t ORVEX_STDCALL _GetAllUserID(uint32_t machine, uint32_t* enrollNumber,
                                              uint32_t* enrollMachine, uint32_t* backupNumber,
                                              uint32_t* privilege, uint32_t* enableValue) {
  // FetchUserId takes the exchange lock as a parameter, so this export uses the locked wrapper,
  // whose callback receives the lock along with the context.
  return WithContextLocked(machine, [&](const ExchangeLock& lock, DeviceContext& context) {
    return FetchUserId(lock, context, machine,
                       {enrollNumber, enrollMachine, backupNumber, privilege, enableValue});
  });
}

ORVEX_API int32_t ORVEX_STDCALL _GetLastBigUserId_AsString(uint32_t machine, uint32_t localOnly,
                                                           VARIANT* decimal, VARIANT* hexadecimal,
                                                           VARIANT* base36) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetBigUserIdIntoVariants(context, machine, localOnly, decimal, hexadecimal, base36);
  });
}

// The plain form passes its three pointers on untested, while the VARIANT form refuses a null one
// before the get.
ORVEX_API int32_t ORVEX_STDCALL _GetLastBigUserId_AsString1(uint32_t machine, uint32_t localOnly,
                                                            BSTR* decimal, BSTR* hexadecimal,
                                                            BSTR* base36) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetLastBigUserIdAsString(context, machine, localOnly, decimal, hexadecimal, base36);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetLastBigUserId_AsString(uint32_t machine, uint32_t localOnly,
                                                           VARIANT* decimal, VARIANT* hexadecimal,
                                                           VARIANT* base36) {
  return WithContext(machine, [&](DeviceContext& context) {
    // A VARIANT that holds no string is not refused here; it reaches the set as a null pointer,
    // just as a null argument does.
    return SetLastBigUserIdAsString(context, machine, localOnly, VariantText(decimal),
                                    VariantText(hexadecimal), VariantText(base36));
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetLastBigUserId_AsString1(uint32_t machine, uint32_t localOnly,
                                                            BSTR* decimal, BSTR* hexadecimal,
                                                            BSTR* base36) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetLastBigUserIdAsString(context, machine, localOnly, decimal, hexadecimal, base36);
  });
}
