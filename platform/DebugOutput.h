// Debug messages for a debugger or a capturing test.
#pragma once

#include "platform/WideText.h"

// Writes one message: on Windows with OutputDebugStringW; elsewhere to the sink set below.
void WriteDebugText(const WCHAR* text);

// Elsewhere than on Windows the messages go to this sink (none by default, which drops them).
typedef void (*DebugTextSink)(const WCHAR* text);
void SetDebugTextSink(DebugTextSink sink);
