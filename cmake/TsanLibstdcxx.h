// Forced into every C++ file of a ThreadSanitizer build. The tool (clang 14's
// as GCC 12's) does not follow pthread_mutex_clocklock nor the rwlock clock
// calls, which libstdc++ uses for the timed locks of std::timed_mutex,
// std::recursive_timed_mutex and std::shared_timed_mutex: a lock taken with
// try_lock_for then looks unheld and its unlock is reported. Without these
// macros the library uses the timed calls the tool does follow.
#pragma once

#include <bits/c++config.h>

#undef _GLIBCXX_USE_PTHREAD_MUTEX_CLOCKLOCK
#undef _GLIBCXX_USE_PTHREAD_RWLOCK_CLOCKLOCK
