/*
 * Registers a handler for the length of one call and gets the raised code back from it through an
 * atomic.
 */
#include <windows.h>

#include <atomic>

#include "platform/FieldError.h"
#include "tests/support/FieldErrorTrap.h"

namespace {

std::atomic<uint32_t> raisedCode{0};

LONG CALLBACK RecordFieldError(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != kXMLFieldError) return EXCEPTION_CONTINUE_SEARCH;
  raisedCode.store(info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

uint32_t TrapFieldError(const std::function<void()>& call) {
  // Cleared first, or a call that raises nothing would report an earlier call's code.
  raisedCode.store(0);
  void* handler = AddVectoredExceptionHandler(1, RecordFieldError);
  call();
  RemoveVectoredExceptionHandler(handler);
  return raisedCode.load();
}

bool FieldErrorReturns() {
  return true;
}
