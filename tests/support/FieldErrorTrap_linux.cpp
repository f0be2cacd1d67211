/*
 * Turns a thrown field error into its status code; exceptions of other types pass through.
 */
#include "tests/support/FieldErrorTrap.h"

#include "platform/FieldError.h"

uint32_t TrapFieldError(const std::function<void()>& call) {
  try {
    call();
  } catch (const XMLFieldException& error) {
    return static_cast<uint32_t>(error.m_sc);
  }
  return 0;
}

bool FieldErrorReturns() {
  return false;
}
