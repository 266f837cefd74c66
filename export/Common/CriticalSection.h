// A recursive lock of the threads of one process, counting its entries. It
// guards the lazily created singletons, the logger's indent map and the
// shared maps of the device model. CriticalSectionLock is its scoped guard.
#pragma once

#include "platform/base/base.h"

#include <atomic>

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void enter();
  void leave();
  // Entries not yet left (of all threads together). Read without the lock,
  // so the count is atomic; changed only by the holder.
  int getCount() const { return count.load(std::memory_order_relaxed); }

 private:
  CRITICAL_SECTION section;
  std::atomic<int> count{0};
};
