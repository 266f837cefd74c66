/*
 * Repeats a call while it answers ERROR_BUSY, sleeping on a condition variable between tries so
 * that wake(), from another thread, can cut the sleep short.
 */
#include "export/Common/BusyRetry.h"

#include <algorithm>

DWORD BusyRetry::run(const std::function<DWORD()>& call) {
  const auto deadline = std::chrono::steady_clock::now() + times.bound;
  auto pause = times.first;
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard guard(lock);
      seen = wakes;
    }
    const DWORD result = call();
    const auto now = std::chrono::steady_clock::now();
    if (result != ERROR_BUSY || now >= deadline) return result;
    // A job that ended during the call has woken nobody: the wait sees it.
    std::unique_lock guard(lock);
    // Capped at the deadline, so one more call is made when the bound is reached.
    woken.wait_until(guard, std::min(deadline, now + pause), [&] { return wakes != seen; });
    // With the default times: 50, 100, 200 ... 1600, then 2000 ms.
    pause = std::min(pause * 2, times.longest);
  }
}

void BusyRetry::wake() {
  {
    std::lock_guard guard(lock);
    ++wakes;
  }
  woken.notify_all();
}
