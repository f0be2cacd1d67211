// The UDP listener: one datagram is one event frame.
#pragma once

#include <cstdint>

// Binds udpPort and delivers every frame from an accepted sender until the run flag is cleared:
// 1, or 0 when the socket cannot be set up. The parameter is the EventCaptureState.
uint32_t UdpCaptureThread(void* parameter);
