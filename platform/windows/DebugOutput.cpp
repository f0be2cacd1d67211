/*
 * Sends text to the debugger, then to an optional sink.
 */
#include "platform/DebugOutput.h"

#include <windows.h>

#include <atomic>

namespace {
std::atomic<DebugTextSink> debugSink{nullptr};
}  // namespace

void WriteDebugText(const WCHAR* text) {
  OutputDebugStringW(text);
  // Loaded once, so the sink tested is the one called even if it is replaced meanwhile.
  if (DebugTextSink sink = debugSink.load()) sink(text);
}

void SetDebugTextSink(DebugTextSink sink) {
  debugSink.store(sink);
}
