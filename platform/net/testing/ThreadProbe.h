// Tells when another thread of the process sits blocked in a system call,
// so that a test closes a socket under a call that is really waiting and
// not one that has yet to start.
#pragma once

namespace platform::net::testing {

// True once the thread (a GetCurrentThreadId value) sleeps inside a system
// call; false when that did not happen within the wait. There is no event
// for a thread entering the kernel: the thread's state is looked at again
// and again (yielding in between) until the bound.
bool awaitBlockedInCall(unsigned long threadId, int timeoutMs);

}  // namespace platform::net::testing
