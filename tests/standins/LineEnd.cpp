#include "tests/standins/LineEnd.h"

namespace {

// Each wait on the line is this short, so that a Shutdown is seen at once.
constexpr uint32_t kSliceMs = 20;

}  // namespace

bool LineEnd::SendAll(const void* data, size_t length, LinkDeadline deadline) {
  return !shut_.load() && LinkClock::now() < deadline && line_.Write(data, length);
}

bool LineEnd::ReceiveAll(void* data, size_t length, LinkDeadline deadline) {
  auto* p = static_cast<uint8_t*>(data);
  while (length != 0) {
    if (shut_.load() || LinkClock::now() >= deadline) return false;
    const int32_t n = line_.Read(p, length, kSliceMs);
    if (n < 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

TerminalOnLine::TerminalOnLine(NullModem& line, const TerminalConfig& config)
    : end_(line), terminal_(config) {
  // A serve ends when the host has been quiet for a while or a frame was out of step; the
  // terminal then waits for the next command, as one on a serial line does.
  serving_ = std::thread([this] {
    while (!end_.PeerClosed())
      terminal_.Serve(end_, 200);
  });
}

TerminalOnLine::~TerminalOnLine() {
  end_.Shutdown();
  serving_.join();
}
