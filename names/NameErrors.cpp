/*
 * Each function sets the context's shared last-error field and nothing else there.
 */
#include "names/NameErrors.h"

void StoreUnfinished(DeviceContext& context) {
  context.lastError = kErrorRefused;
}

int32_t RefuseAnswerLength(DeviceContext& context) {
  context.lastError = kErrorReceive;
  return 0;
}
