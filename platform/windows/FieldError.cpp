#include "platform/FieldError.h"

#include <windows.h>

// A structured exception, which every host can catch whatever built it; it is continuable, so a
// handler that continues execution makes this return.
void RaiseFieldError() {
  RaiseException(kXMLFieldError, 0, 0, nullptr);
}
