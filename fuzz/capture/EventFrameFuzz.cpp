// Any bytes as a received frame: the check reads nothing outside them, and a frame that passes
// reaches the callback with its payload ended by a 0 inside the frame.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "capture/EventCapture.h"
#include "capture/EventFrame.h"

namespace {

const uint8_t* frameEnd = nullptr;

void ORVEX_STDCALL CheckPayload(uint32_t, const uint8_t* payload) {
  const uint8_t* p = payload;
  while (p < frameEnd && *p != 0)
    ++p;
  if (p >= frameEnd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t n = size < kSerialEventFrameBytes ? size : kSerialEventFrameBytes;
  // Exactly n bytes on the heap, so that a read past the frame is caught.
  std::vector<uint8_t> frame(data, data + n);
  frameEnd = frame.data() + frame.size();
  static EventCaptureState state;
  state.captureCallback = &CheckPayload;
  DeliverEventFrame(state, frame.data(), frame.size());
  return 0;
}
