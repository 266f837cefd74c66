// Tells ThreadSanitizer about the order that the layer's own primitives
// create: a wait that succeeds on a kernel object follows every signal of
// it, although the hand-over may pass through a futex word or another
// process's memory that the tool does not follow. Empty in other builds.
// Internal to platform/.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define PNQT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PNQT_TSAN 1
#endif
#endif

#ifdef PNQT_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// Everything the calling thread did so far happens before whatever follows a
// later annotateHappensAfter on the same address in any thread.
inline void annotateHappensBefore([[maybe_unused]] const void* address) {
#ifdef PNQT_TSAN
  __tsan_release(const_cast<void*>(address));
#endif
}

inline void annotateHappensAfter([[maybe_unused]] const void* address) {
#ifdef PNQT_TSAN
  __tsan_acquire(const_cast<void*>(address));
#endif
}

}  // namespace platform
