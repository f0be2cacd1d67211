// Windows Sockets are started on first use, never inside the loader's lock.
#pragma once

// Starts the socket layer once per process (Winsock 2.2); a no-op elsewhere.
void EnsureSocketsStarted();
