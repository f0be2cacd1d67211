/*
 * Passes debug text to a replaceable sink, and drops it while none is set.
 */
#include "platform/DebugOutput.h"

#include <atomic>

namespace {
std::atomic<DebugTextSink> debugSink{nullptr};
}  // namespace

void WriteDebugText(const WCHAR* text) {
  // A single load, so the pointer tested is the one called.
  if (DebugTextSink sink = debugSink.load()) sink(text);
}

void SetDebugTextSink(DebugTextSink sink) {
  debugSink.store(sink);
}
