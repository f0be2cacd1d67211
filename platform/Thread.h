// Threads of the library's own: created suspended, resumed once, waited for with a time-out.
#pragma once

#include <cstdint>

// Runs on the new thread; its result is the thread's exit code.
using ThreadEntry = uint32_t (*)(void* parameter);

struct ThreadHandle;

// Creates a thread that runs entry(parameter) once it is resumed; null when it cannot be
// created. With holdLibrary the thread keeps the library loaded while it runs and releases it
// as it ends, so that it never runs code of an unloaded library.
ThreadHandle* CreateSuspendedThread(ThreadEntry entry, void* parameter, bool holdLibrary);

// Lets a suspended thread run. False when it cannot be started: it will then never run.
bool ResumeSuspendedThread(ThreadHandle* thread);

// True when the thread has ended, waiting at most timeoutMs for it.
bool WaitForThreadEnd(ThreadHandle* thread, uint32_t timeoutMs);

// True when called on the thread itself.
bool IsCurrentThread(const ThreadHandle* thread);

// Gives the handle back; a thread that still runs goes on to its end on its own.
void ReleaseThread(ThreadHandle* thread);
