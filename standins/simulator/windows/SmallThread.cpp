#include "standins/simulator/SmallThread.h"

#include <windows.h>

struct SmallThread::Native {
  HANDLE handle;
};

namespace {

DWORD WINAPI RunBody(LPVOID argument) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
  (*body)();
  return 0;
}

}  // namespace

SmallThread::SmallThread() = default;

SmallThread::~SmallThread() {
  Join();
}

bool SmallThread::Start(std::function<void()> body, size_t stackBytes) {
  if (native_ != nullptr) return false;
  auto* argument = new std::function<void()>(std::move(body));
  // The size is the stack's reservation, not only its first commit: without the flag the
  // reservation stays the program's default.
  const HANDLE handle = CreateThread(nullptr, stackBytes, RunBody, argument,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == nullptr) {
    delete argument;
    return false;
  }
  native_ = std::make_unique<Native>(Native{handle});
  return true;
}

void SmallThread::Join() {
  if (native_ == nullptr) return;
  WaitForSingleObject(native_->handle, INFINITE);
  CloseHandle(native_->handle);
  native_.reset();
}
