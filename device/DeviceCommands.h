// The one-command controls of a connected terminal: its status and information values, enabling
// and disabling it, powering it off, its backup number value, clearing what it stores, its door,
// and two that make no exchange of their own: the model the library knows, and powering every
// terminal on.
//
// Each operation takes the context and the machine number of the export and returns the export's
// result. Outputs are written only on success, but for the value of a status or information read,
// which is the reply's value whenever a reply came.
#pragma once

#include <cstdint>

#include "core/DeviceContext.h"

// Command codes of these controls.
enum DeviceCommandCode : uint32_t {
  kGetDeviceStatusCommand = 264,
  kGetDeviceInfoCommand = 265,
  kSetDeviceInfoCommand = 266,
  kDisableDeviceCommand = 267,
  kEnableDeviceCommand = 268,
  kPowerOffDeviceCommand = 272,
  kClearKeeperDataCommand = 276,
  kGetBackupNumberCommand = 277,
  kEmptyEnrollDataCommand = 279,
  kEmptyGeneralLogDataCommand = 280,
  kEmptySuperLogDataCommand = 281,
  kGetDoorStatusCommand = 286,
  kSetDoorStatusCommand = 287,
};

// The terminal is given this long to answer a command that clears or empties its data.
constexpr uint32_t kClearingTimeoutMs = 60000;

// Status index from 1 (signed): 0 and below are refused with lastError 4, nothing sent.
int32_t GetDeviceStatusImpl(DeviceContext& context, uint32_t machine, int32_t index,
                            int32_t* value);
// Any information index is sent as it is.
int32_t GetDeviceInfoImpl(DeviceContext& context, uint32_t machine, int32_t index, int32_t* value);
// The value of an information setting from 1 to 27 must lie in its range (DeviceInfoRanges.h).
int32_t SetDeviceInfoImpl(DeviceContext& context, uint32_t machine, int32_t index, int32_t value);
// 0 disables, any other flag enables; succeeds once a reply came, whatever its status.
int32_t EnableDeviceImpl(DeviceContext& context, uint32_t machine, int32_t flag);
int32_t PowerOffDeviceImpl(DeviceContext& context, uint32_t machine);
// The terminal's value, or -1 on any failure.
int32_t GetBackupNumberImpl(DeviceContext& context, uint32_t machine);
int32_t ClearKeeperDataImpl(DeviceContext& context, uint32_t machine);
int32_t EmptyEnrollDataImpl(DeviceContext& context, uint32_t machine);
int32_t EmptyGeneralLogDataImpl(DeviceContext& context, uint32_t machine);
int32_t EmptySuperLogDataImpl(DeviceContext& context, uint32_t machine);
// A door status of 0 from the terminal is a failure (lastError 5, the output untouched).
int32_t GetDoorStatusImpl(DeviceContext& context, uint32_t machine, int32_t* status);
int32_t SetDoorStatusImpl(DeviceContext& context, uint32_t machine, int32_t status);

// What the library knows of the terminal, without an exchange: whether its family carries
// 16-byte big user ids, and its brand, family and version.
int32_t GetDeviceModelImpl(DeviceContext& context, uint32_t* bigIdModel, uint32_t* brand,
                           uint32_t* family, uint32_t* version);
// 1 when the family (and version) carries 16-byte big user ids.
uint32_t BigIdModel(uint32_t family, uint32_t version);

// Asks the link library to power every terminal on; no machine number is selected and no reply
// awaited. Always 1.
int32_t PowerOnAllDevicesImpl(DeviceContext& context);
