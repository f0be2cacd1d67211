// The device-management exports: status, information, enabling, clock, power, identity,
// clearing, door, bell schedule, long-info tables, unique id and model.
#include "ORVEXDLL.h"
#include "core/ExportGuard.h"
#include "device/BellScheduleTransfer.h"
#include "device/DeviceClock.h"
#include "device/DeviceCommands.h"
#include "device/DeviceIdentity.h"
#include "device/LongInfoTransfer.h"

// The value is both input and output: what it held before the call is kept when no reply comes.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceStatus(uint32_t machine, int32_t index, int32_t* value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceStatusImpl(context, machine, index, value);
  });
}

// Unlike the status index, this one is not range-checked: -1 goes out as parameter 4294967295, and
// the terminal decides what to do with it.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceInfo(uint32_t machine, int32_t index, int32_t* value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceInfoImpl(context, machine, index, value);
  });
}

// The setting's index travels as parameter 1 and its new value as parameter 2, once the pair has
// passed the range check.
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceInfo(uint32_t machine, int32_t index, int32_t value) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetDeviceInfoImpl(context, machine, index, value);
  });
}

// A result of 1 means that the terminal answered, not that it accepted the change.
ORVEX_API int32_t ORVEX_STDCALL _EnableDevice(uint32_t machine, int32_t enable) {
  return WithContext(
      machine, [&](DeviceContext& context) { return EnableDeviceImpl(context, machine, enable); });
}

// Hour, minute and second may be null for a host that wants only the date; a null among the other
// four outputs is refused before anything is sent.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceTime(uint32_t machine, int32_t* year, int32_t* month,
                                               int32_t* day, int32_t* hour, int32_t* minute,
                                               int32_t* second, int32_t* dayOfWeek) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceTimeImpl(context, machine, year, month, day, hour, minute, second, dayOfWeek);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetDeviceTime(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return SetDeviceTimeImpl(context, machine); });
}

// The values are checked as a whole date: 30 February is refused, and 29 February passes only in a
// leap year.
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceTime1(uint32_t machine, int32_t year, int32_t month,
                                                int32_t day, int32_t hour, int32_t minute,
                                                int32_t second) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetDeviceTime1Impl(context, machine, year, month, day, hour, minute, second);
  });
}

// The machine number serves only to find the context; it is not passed on, because the link call
// addresses every terminal.
ORVEX_API int32_t ORVEX_STDCALL _PowerOnAllDevice(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return PowerOnAllDevicesImpl(context); });
}

ORVEX_API int32_t ORVEX_STDCALL _PowerOffDevice(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return PowerOffDeviceImpl(context, machine); });
}

ORVEX_API int32_t ORVEX_STDCALL _GetSerialNumber(uint32_t machine, BSTR* text) {
  return WithContext(
      machine, [&](DeviceContext& context) { return GetSerialNumberImpl(context, machine, text); });
}

// WithContext is given -1 explicitly to match GetBackupNumberImpl, whose failure result is -1
// where the other exports use 0.
ORVEX_API int32_t ORVEX_STDCALL _GetBackupNumber(uint32_t machine) {
  return WithContext<int32_t>(
      machine, -1, [&](DeviceContext& context) { return GetBackupNumberImpl(context, machine); });
}

ORVEX_API int32_t ORVEX_STDCALL _GetProductCode(uint32_t machine, BSTR* text) {
  return WithContext(
      machine, [&](DeviceContext& context) { return GetProductCodeImpl(context, machine, text); });
}

// This and the three exports that follow can hold the calling thread for up to 60 seconds while
// the terminal clears its data.
ORVEX_API int32_t ORVEX_STDCALL _ClearKeeperData(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return ClearKeeperDataImpl(context, machine); });
}

ORVEX_API int32_t ORVEX_STDCALL _EmptyEnrollData(uint32_t machine) {
  return WithContext(machine,
                     [&](DeviceContext& context) { return EmptyEnrollDataImpl(context, machine); });
}

ORVEX_API int32_t ORVEX_STDCALL _EmptyGeneralLogData(uint32_t machine) {
  return WithContext(
      machine, [&](DeviceContext& context) { return EmptyGeneralLogDataImpl(context, machine); });
}

ORVEX_API int32_t ORVEX_STDCALL _EmptySuperLogData(uint32_t machine) {
  return WithContext(
      machine, [&](DeviceContext& context) { return EmptySuperLogDataImpl(context, machine); });
}

// A result of 0 leaves the status variable as it was, including when the terminal answered with a
// status of 0.
ORVEX_API int32_t ORVEX_STDCALL _GetDoorStatus(uint32_t machine, int32_t* status) {
  return WithContext(
      machine, [&](DeviceContext& context) { return GetDoorStatusImpl(context, machine, status); });
}

// The status is not range-checked here or in the implementation; its bits go out as parameter 1.
ORVEX_API int32_t ORVEX_STDCALL _SetDoorStatus(uint32_t machine, int32_t status) {
  return WithContext(
      machine, [&](DeviceContext& context) { return SetDoorStatusImpl(context, machine, status); });
}

// The host passes no table size, so its buffer must fit the variant: 8 * 4 = 32 bytes for family
// 1, and 24 * 3 = 72 for the largest layout. A buffer of 72 bytes fits them all.
ORVEX_API int32_t ORVEX_STDCALL _GetBellTime(uint32_t machine, int32_t* bellValue, uint8_t* table) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetBellTimeImpl(context, machine, bellValue, table);
  });
}

// The table is read with the same plane layout that a read fills, so a table from _GetBellTime can
// be edited and passed back on the same terminal.
ORVEX_API int32_t ORVEX_STDCALL _SetBellTime(uint32_t machine, int32_t bellValue,
                                             const uint8_t* table) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetBellTimeImpl(context, machine, bellValue, table);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _GetDeviceLongInfo(uint32_t machine, uint32_t kind,
                                                   int32_t* values) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceLongInfoImpl(context, machine, kind, values);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _SetDeviceLongInfo(uint32_t machine, uint32_t kind,
                                                   const int32_t* values) {
  return WithContext(machine, [&](DeviceContext& context) {
    return SetDeviceLongInfoImpl(context, machine, kind, values);
  });
}

ORVEX_API int32_t ORVEX_STDCALL _GetDeviceUniqueID(uint32_t machine, VARIANT* text) {
  return WithContext(machine, [&](DeviceContext& context) {
    // Tested here because the implementation is handed the address of the local string and cannot
    // see a null VARIANT.
    if (text == nullptr) return context.RejectArgument();
    BSTR id = nullptr;
    // Returning before the VARIANT is touched keeps its type and content intact on failure.
    if (GetDeviceUniqueIDImpl(context, machine, &id) == 0) return 0;
    // A string result leaves the VARIANT's former content alone.
    text->vt = VT_BSTR;
    // The string now belongs to the VARIANT, so it is not freed here; whoever clears the VARIANT
    // releases it.
    text->bstrVal = id;
    return 1;
  });
}

// The same id as a plain BSTR: the caller's pointer goes straight to the implementation, with no
// local string in between.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceUniqueID1(uint32_t machine, BSTR* text) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceUniqueIDImpl(context, machine, text);
  });
}

// Sends nothing to the terminal. All four outputs are required, and one null pointer refuses the
// call before any of them is written.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceModel(uint32_t machine, uint32_t* bigIdModel,
                                                uint32_t* brand, uint32_t* family,
                                                uint32_t* version) {
  return WithContext(machine, [&](DeviceContext& context) {
    return GetDeviceModelImpl(context, bigIdModel, brand, family, version);
  });
}
