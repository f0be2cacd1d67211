// The device-link operations of the stand-in, each answered by the scripted terminal.
#include <cstring>

#include "platform/DeviceLink.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "standins/RAVELCOM/ScriptedTerminal.h"

namespace {

int32_t Plain(uint32_t op, std::initializer_list<uint32_t> args) {
  return ScriptedCall(op, args.begin(), static_cast<uint32_t>(args.size())).result;
}

int32_t Receive(uint32_t op, void* data, uint32_t length, uint32_t timeoutMs) {
  const uint32_t args[] = {length, timeoutMs};
  ScriptedAnswer answer = ScriptedCall(op, args, 2);
  if (answer.writeOutputs && data != nullptr) {
    const size_t n = answer.bytes.size() < length ? answer.bytes.size() : length;
    if (n != 0) std::memcpy(data, answer.bytes.data(), n);
  }
  return answer.result;
}

int32_t Send(uint32_t op, const void* data, uint32_t length) {
  const uint32_t args[] = {length};
  return ScriptedCall(op, args, 1, data, data == nullptr ? 0 : length).result;
}

}  // namespace

extern "C" {

int32_t ORVEX_STDCALL LinkOpenSerial(uint32_t port, uint32_t baud) {
  return Plain(kOpOpenSerial, {port, baud});
}

int32_t ORVEX_STDCALL LinkOpenPortZero(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                       int32_t f) {
  return Plain(kOpOpenPortZero,
               {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c),
                static_cast<uint32_t>(d), static_cast<uint32_t>(e), static_cast<uint32_t>(f)});
}

int32_t ORVEX_STDCALL LinkOpenTcp(uint32_t address, uint32_t port, uint32_t value, uint32_t d,
                                  uint32_t e) {
  return Plain(kOpOpenTcp, {address, port, value, d, e});
}

uint32_t ORVEX_STDCALL LinkOpenP2p(uint32_t address, uint32_t a, uint32_t b, uint32_t idLow,
                                   uint32_t idHigh, uint32_t* out) {
  const uint32_t args[] = {address, a, b, idLow, idHigh};
  ScriptedAnswer answer = ScriptedCall(kOpOpenP2p, args, 5);
  if (answer.matched && out != nullptr) *out = answer.value;
  return static_cast<uint32_t>(answer.result);
}

int32_t ORVEX_STDCALL LinkSelectMachine(uint32_t machine) {
  return Plain(kOpSelectMachine, {machine});
}

int32_t ORVEX_STDCALL LinkSendCommand(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs) {
  return Plain(kOpSendCommand, {code, p1, p2, timeoutMs});
}

int32_t ORVEX_STDCALL LinkReceiveReply(uint32_t* status, uint32_t* value, uint32_t timeoutMs) {
  const uint32_t args[] = {timeoutMs};
  ScriptedAnswer answer = ScriptedCall(kOpReceiveReply, args, 1);
  if (answer.writeOutputs) {
    if (status != nullptr) *status = answer.status;
    if (value != nullptr) *value = answer.value;
  }
  return answer.result;
}

int32_t ORVEX_STDCALL LinkSendData(const void* data, uint32_t length) {
  return Send(kOpSendData, data, length);
}

int32_t ORVEX_STDCALL LinkReceiveData(void* data, uint32_t length, uint32_t timeoutMs) {
  return Receive(kOpReceiveData, data, length, timeoutMs);
}

int32_t ORVEX_STDCALL LinkSendBulk(const void* data, uint32_t length) {
  return Send(kOpSendBulk, data, length);
}

int32_t ORVEX_STDCALL LinkReceiveBulk(void* data, uint32_t length, uint32_t timeoutMs) {
  return Receive(kOpReceiveBulk, data, length, timeoutMs);
}

int32_t ORVEX_STDCALL LinkPowerOnAll(void) {
  return Plain(kOpPowerOnAll, {});
}

int32_t ORVEX_STDCALL LinkClose(void) {
  return Plain(kOpClose, {});
}

int32_t ORVEX_STDCALL LinkPrepareP2p(uint32_t address, uint32_t v1, uint32_t idLow, uint32_t idHigh,
                                     uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5,
                                     uint32_t v6, uint32_t v7, uint32_t v8) {
  return Plain(kOpPrepareP2p, {address, v1, idLow, idHigh, v2, v3, v4, v5, v6, v7, v8});
}

int32_t ORVEX_STDCALL LinkSetTranseiveCallback(LinkTranseiveCallback callback, uint32_t userValue) {
  ScriptedSetCallback(reinterpret_cast<void*>(callback), userValue);
  return Plain(kOpSetTranseiveCallback, {userValue});
}

}  // extern "C"
