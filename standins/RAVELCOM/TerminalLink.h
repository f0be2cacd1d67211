// One machine number's link to its terminal over a byte stream: the link operations expressed
// in frames. A link that fails (time-out, peer gone, a frame out of step) is broken for good:
// every later operation on it returns 0 until the number is closed and opened again, since the
// stream can no longer be trusted to be in step.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "standins/RAVELCOM/LinkFrame.h"
#include "standins/channel/LinkChannel.h"

class TerminalLink {
 public:
  explicit TerminalLink(std::unique_ptr<LinkChannel> channel) : channel_(std::move(channel)) {}

  int32_t SendCommand(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs);
  // Writes the outputs (each may be null) only when a whole reply arrived.
  int32_t ReceiveReply(uint32_t* status, uint32_t* value, uint32_t timeoutMs);
  int32_t SendBlock(FrameKind kind, const void* data, uint32_t length,
                    const BlockProgress& progress);
  int32_t ReceiveBlock(FrameKind kind, void* data, uint32_t length, uint32_t timeoutMs,
                       const BlockProgress& progress);
  // The first exchange of a peer-to-peer link: the device id, answered by a reply whose status
  // accepts (non-zero) or refuses it; `value` gets the reply's value.
  int32_t Introduce(uint32_t idLow, uint32_t idHigh, uint32_t timeoutMs, uint32_t* value);

  // Ends a wait in progress and breaks the link.
  void Shutdown();

 private:
  // Runs one operation under the link's lock; a failure breaks the link.
  template <typename Operation>
  int32_t Run(Operation operation);
  bool Usable();

  std::mutex mutex_;
  std::unique_ptr<LinkChannel> channel_;
  std::atomic<bool> broken_{false};
};

// Sends have no time-out of their own: they get this, plus a millisecond per KiB of the block.
constexpr uint32_t kSendTimeoutMs = 5000;
