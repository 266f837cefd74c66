// A recursive lock of the threads of one process, counting its entries. It
// guards the lazily created singletons, the logger's indent map and the
// shared maps of the device model. CriticalSectionLock is its scoped guard.
#pragma once

#include "platform/base/base.h"

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void enter();
  void leave();
  // Entries not yet left (of all threads together).
  int getCount() const { return count; }

 private:
  CRITICAL_SECTION section;
  int count = 0;
};
