/*
 * Gathers the texts given to its sink in one list behind a mutex, so a message may arrive on one
 * thread while a test reads or clears the list on another.
 */
#include "tests/support/DebugCapture.h"

#include <mutex>

#include "platform/DebugOutput.h"

namespace {
std::mutex mutex;
std::vector<std::string> messages;

void Collect(const WCHAR* text) {
  std::string ascii;
  // A null text is stored as an empty message.
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i)
    ascii.push_back(static_cast<char>(text[i]));
  std::lock_guard<std::mutex> lock(mutex);
  messages.push_back(ascii);
}
}  // namespace

void InstallDebugCapture() {
  SetDebugTextSink(&Collect);
}

void ClearDebugMessages() {
  std::lock_guard<std::mutex> lock(mutex);
  messages.clear();
}

std::vector<std::string> DebugMessages() {
  std::lock_guard<std::mutex> lock(mutex);
  return messages;
}
