// The device-link operations of the stand-in. While a test has installed a script
// (ScriptedLinkReset) each call is answered by the scripted terminal; otherwise it goes over the
// real transport: TCP, a serial line or a peer-to-peer TCP link, in the framing of LinkFrame.h.
#include <cstring>

#include "platform/DeviceLink.h"
#include "standins/RAVELCOM/LinkTable.h"
#include "standins/RAVELCOM/ScriptedLink.h"
#include "standins/RAVELCOM/ScriptedTerminal.h"
#include "standins/channel/LinkChannel.h"

namespace {

constexpr uint32_t kConnectTimeoutMs = 5000;

int32_t Plain(uint32_t op, std::initializer_list<uint32_t> args) {
  return ScriptedCall(op, args.begin(), static_cast<uint32_t>(args.size())).result;
}

int32_t ScriptedReceive(uint32_t op, void* data, uint32_t length, uint32_t timeoutMs) {
  const uint32_t args[] = {length, timeoutMs};
  ScriptedAnswer answer = ScriptedCall(op, args, 2);
  if (answer.writeOutputs && data != nullptr) {
    const size_t n = answer.bytes.size() < length ? answer.bytes.size() : length;
    if (n != 0) std::memcpy(data, answer.bytes.data(), n);
  }
  return answer.result;
}

int32_t ScriptedSend(uint32_t op, const void* data, uint32_t length) {
  const uint32_t args[] = {length};
  return ScriptedCall(op, args, 1, data, data == nullptr ? 0 : length).result;
}

bool Scripted() {
  return ScriptedLinkInstalled();
}

// Out of line, so that the transport's selection below needs no stack frame.
[[gnu::noinline]] int32_t ScriptedSelect(uint32_t machine) {
  return Plain(kOpSelectMachine, {machine});
}

// Opens the selected number's link over `channel` (null: the open failed, and the number is
// left without a link).
int32_t AttachSelected(std::unique_ptr<LinkChannel> channel) {
  LinkTable& links = Links();
  const uint32_t machine = links.Selected();
  if (!channel) {
    links.Close(machine);
    return 0;
  }
  links.Attach(machine, std::make_shared<TerminalLink>(std::move(channel)));
  return 1;
}

int32_t TransportSend(FrameKind kind, const void* data, uint32_t length) {
  if (data == nullptr && length != 0) return 0;
  std::shared_ptr<TerminalLink> link = Links().SelectedLink();
  if (!link) return 0;
  const BlockProgress progress = kind == FrameKind::kBulk ? Links().Progress() : BlockProgress{};
  return link->SendBlock(kind, data, length, progress);
}

int32_t TransportReceive(FrameKind kind, void* data, uint32_t length, uint32_t timeoutMs) {
  if (data == nullptr && length != 0) return 0;
  std::shared_ptr<TerminalLink> link = Links().SelectedLink();
  if (!link) return 0;
  const BlockProgress progress = kind == FrameKind::kBulk ? Links().Progress() : BlockProgress{};
  return link->ReceiveBlock(kind, data, length, timeoutMs, progress);
}

bool IsPort(uint32_t port) {
  return port != 0 && port <= 0xFFFF;
}

// 0.0.0.0 names no terminal (an empty address text parses to it); some systems would connect
// it to the local machine instead.
bool IsAddress(uint32_t address) {
  return address != 0;
}

}  // namespace

extern "C" {

int32_t ORVEX_STDCALL LinkOpenSerial(uint32_t port, uint32_t baud) {
  if (Scripted()) return Plain(kOpOpenSerial, {port, baud});
  return AttachSelected(OpenSerialChannel(port, baud));
}

// The port-zero link has no device behind it in this stand-in: it never opens.
int32_t ORVEX_STDCALL LinkOpenPortZero(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                       int32_t f) {
  if (Scripted()) {
    return Plain(kOpOpenPortZero,
                 {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c),
                  static_cast<uint32_t>(d), static_cast<uint32_t>(e), static_cast<uint32_t>(f)});
  }
  return AttachSelected(nullptr);
}

// The host's value and the last two values are not used: hosts pass what their own programs
// always passed there, so no meaning is given to it. The connect waits up to 5000 ms.
int32_t ORVEX_STDCALL LinkOpenTcp(uint32_t address, uint32_t port, uint32_t value, uint32_t d,
                                  uint32_t e) {
  if (Scripted()) return Plain(kOpOpenTcp, {address, port, value, d, e});
  if (!IsPort(port) || !IsAddress(address)) return AttachSelected(nullptr);
  return AttachSelected(
      ConnectTcpChannel(address, static_cast<uint16_t>(port), DeadlineAfter(kConnectTimeoutMs)));
}

// Connects to `address` at port `a` (within 5000 ms; `b` is not used) and introduces the
// device id. Returns the machine number assigned to the new link, selected, and
// writes the terminal's answer value to `out` (0 when there is none).
uint32_t ORVEX_STDCALL LinkOpenP2p(uint32_t address, uint32_t a, uint32_t b, uint32_t idLow,
                                   uint32_t idHigh, uint32_t* out) {
  if (Scripted()) {
    const uint32_t args[] = {address, a, b, idLow, idHigh};
    ScriptedAnswer answer = ScriptedCall(kOpOpenP2p, args, 5);
    if (answer.matched && out != nullptr) *out = answer.value;
    return static_cast<uint32_t>(answer.result);
  }
  if (out != nullptr) *out = 0;
  if (!IsPort(a) || !IsAddress(address)) return 0;
  std::unique_ptr<LinkChannel> channel =
      ConnectTcpChannel(address, static_cast<uint16_t>(a), DeadlineAfter(kConnectTimeoutMs));
  if (!channel) return 0;
  auto link = std::make_shared<TerminalLink>(std::move(channel));
  uint32_t answer = 0;
  if (link->Introduce(idLow, idHigh, kConnectTimeoutMs, &answer) == 0) {
    link->Shutdown();
    return 0;
  }
  if (out != nullptr) *out = answer;
  LinkTable& links = Links();
  const uint32_t machine = links.AssignNumber();
  links.Attach(machine, std::move(link));
  links.Select(machine);
  return machine;
}

int32_t ORVEX_STDCALL LinkSelectMachine(uint32_t machine) {
  if (Scripted()) [[unlikely]]
    return ScriptedSelect(machine);
  LinkTable::Select(machine);
  return 1;
}

int32_t ORVEX_STDCALL LinkSendCommand(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs) {
  if (Scripted()) return Plain(kOpSendCommand, {code, p1, p2, timeoutMs});
  std::shared_ptr<TerminalLink> link = Links().SelectedLink();
  return link ? link->SendCommand(code, p1, p2, timeoutMs) : 0;
}

int32_t ORVEX_STDCALL LinkReceiveReply(uint32_t* status, uint32_t* value, uint32_t timeoutMs) {
  if (Scripted()) {
    const uint32_t args[] = {timeoutMs};
    ScriptedAnswer answer = ScriptedCall(kOpReceiveReply, args, 1);
    if (answer.writeOutputs) {
      if (status != nullptr) *status = answer.status;
      if (value != nullptr) *value = answer.value;
    }
    return answer.result;
  }
  std::shared_ptr<TerminalLink> link = Links().SelectedLink();
  return link ? link->ReceiveReply(status, value, timeoutMs) : 0;
}

int32_t ORVEX_STDCALL LinkSendData(const void* data, uint32_t length) {
  if (Scripted()) return ScriptedSend(kOpSendData, data, length);
  return TransportSend(FrameKind::kData, data, length);
}

int32_t ORVEX_STDCALL LinkReceiveData(void* data, uint32_t length, uint32_t timeoutMs) {
  if (Scripted()) return ScriptedReceive(kOpReceiveData, data, length, timeoutMs);
  return TransportReceive(FrameKind::kData, data, length, timeoutMs);
}

int32_t ORVEX_STDCALL LinkSendBulk(const void* data, uint32_t length) {
  if (Scripted()) return ScriptedSend(kOpSendBulk, data, length);
  return TransportSend(FrameKind::kBulk, data, length);
}

int32_t ORVEX_STDCALL LinkReceiveBulk(void* data, uint32_t length, uint32_t timeoutMs) {
  if (Scripted()) return ScriptedReceive(kOpReceiveBulk, data, length, timeoutMs);
  return TransportReceive(FrameKind::kBulk, data, length, timeoutMs);
}

// There is no shared line to wake terminals on over these transports: nothing to do.
int32_t ORVEX_STDCALL LinkPowerOnAll(void) {
  if (Scripted()) return Plain(kOpPowerOnAll, {});
  return 1;
}

int32_t ORVEX_STDCALL LinkClose(void) {
  if (Scripted()) return Plain(kOpClose, {});
  LinkTable& links = Links();
  links.Close(links.Selected());
  return 1;
}

// Peer-to-peer preparation needs a rendezvous service that this stand-in does not have.
int32_t ORVEX_STDCALL LinkPrepareP2p(uint32_t address, uint32_t v1, uint32_t idLow, uint32_t idHigh,
                                     uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5,
                                     uint32_t v6, uint32_t v7, uint32_t v8) {
  if (Scripted()) {
    return Plain(kOpPrepareP2p, {address, v1, idLow, idHigh, v2, v3, v4, v5, v6, v7, v8});
  }
  return 0;
}

// `callback` (null: none) is called on the caller's thread after each chunk of a bulk block
// moves, with `userValue`, the block's bytes moved so far and its bytes in all.
int32_t ORVEX_STDCALL LinkSetTranseiveCallback(LinkTranseiveCallback callback, uint32_t userValue) {
  if (Scripted()) {
    ScriptedSetCallback(reinterpret_cast<void*>(callback), userValue);
    return Plain(kOpSetTranseiveCallback, {userValue});
  }
  Links().SetCallback(callback, userValue);
  return 1;
}

}  // extern "C"
