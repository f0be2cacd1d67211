/*
 * Sockets need no process-wide start here, so the call does nothing.
 */
#include "platform/SocketStartup.h"

void EnsureSocketsStarted() {}
