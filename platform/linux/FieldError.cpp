/*
 * Raises a field error as a C++ exception that carries kXMLFieldError as a signed code.
 */
#include "platform/FieldError.h"

void RaiseFieldError() {
  throw XMLFieldException{static_cast<int32_t>(kXMLFieldError)};
}
