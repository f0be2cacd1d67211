// The scripted terminal of the device-link stand-in. A test states, in order, the exact link
// calls it expects (operation, selected machine number, integer arguments) and what each
// returns and writes; afterwards it reads the record of every call made. A call that does not
// match the next expected step is a mismatch: it returns 0, writes nothing and consumes nothing.
#pragma once

#include <cstdint>

#include "platform/CallingConvention.h"

#if defined(ORVEX_LINK_IMPLEMENTATION)
#define SCRIPTED_LINK_API extern "C" ORVEX_VISIBLE
#else
#define SCRIPTED_LINK_API extern "C"
#endif

// The link operations, by their ordinals (platform/windows/RAVELCOM.def; the build checks that
// these match it).
enum ScriptedOp : uint32_t {
  kOpOpenSerial = 1,
  kOpOpenPortZero = 2,
  kOpOpenTcp = 3,
  kOpOpenP2p = 4,
  kOpSelectMachine = 5,
  kOpSendCommand = 6,
  kOpReceiveReply = 7,
  kOpSendData = 8,
  kOpReceiveData = 9,
  kOpSendBulk = 10,
  kOpReceiveBulk = 11,
  kOpPowerOnAll = 12,
  kOpClose = 13,
  kOpPrepareP2p = 15,
  kOpSetTranseiveCallback = 28,
};

constexpr uint32_t kScriptedMaxArgs = 11;

// The integer arguments of each operation, in order (pointers are left out):
//   OpenSerial: port, baud        OpenPortZero: its six values      OpenTcp: its five values
//   OpenP2p: address, a, b, idLow, idHigh                           SelectMachine: machine
//   SendCommand: code, p1, p2, time-out                             ReceiveReply: time-out
//   SendData / SendBulk: length   ReceiveData / ReceiveBulk: length, time-out
//   PrepareP2p: its eleven values SetTranseiveCallback: user value  PowerOnAll, Close: none
struct ScriptedStep {
  uint32_t op;
  uint32_t argCount;  // how many leading arguments must match
  uint32_t args[kScriptedMaxArgs];
  uint32_t checkMachine;  // non-zero: the call must find `machine` selected
  uint32_t machine;
  int32_t result;        // what the operation returns
  uint32_t status;       // ReceiveReply: the status word written
  uint32_t value;        // ReceiveReply: the value written; OpenP2p: the out value written
  uint32_t writeOnFail;  // with result 0: still write the outputs (a link that wrote, then failed)
  const uint8_t* bytes;  // receives: what is written; sends: the expected bytes (null: any)
  uint32_t byteCount;
};

// One call as it was made.
struct ScriptedRecord {
  uint32_t op;
  uint32_t machine;  // the number selected when it was made
  uint32_t argCount;
  uint32_t args[kScriptedMaxArgs];
  uint32_t byteCount;  // sends: the bytes the call carried
  uint32_t matched;    // non-zero: it matched the expected step
};

// Forgets the script, the record and the mismatches; the selected number becomes 0. From then
// on every link operation goes to the scripted terminal, until ScriptedLinkDetach.
SCRIPTED_LINK_API void ScriptedLinkReset(void);
// Hands the link operations back to the real transport (where they start when the library
// loads). The record of calls stays readable.
SCRIPTED_LINK_API void ScriptedLinkDetach(void);
// Appends an expected step; its bytes are copied.
SCRIPTED_LINK_API void ScriptedLinkPush(const ScriptedStep* step);
// Expected steps not yet consumed.
SCRIPTED_LINK_API uint32_t ScriptedLinkPending(void);
// Calls made since the reset, and one of them.
SCRIPTED_LINK_API uint32_t ScriptedLinkCallCount(void);
SCRIPTED_LINK_API int32_t ScriptedLinkGetCall(uint32_t index, ScriptedRecord* record);
// The bytes a send carried: copies at most `capacity` and returns the full count.
SCRIPTED_LINK_API uint32_t ScriptedLinkGetSentBytes(uint32_t index, uint8_t* out,
                                                    uint32_t capacity);
// The number of mismatches, and the text of the first (at most capacity - 1 characters).
SCRIPTED_LINK_API uint32_t ScriptedLinkMismatches(char* text, uint32_t capacity);
// The callback and value most recently given to LinkSetTranseiveCallback.
SCRIPTED_LINK_API void* ScriptedLinkTranseiveCallback(uint32_t* userValue);
