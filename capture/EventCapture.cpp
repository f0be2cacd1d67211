#include "capture/EventCapture.h"

EventCaptureState eventCaptureState;

void StopEventCaptureAtUnload() {}
