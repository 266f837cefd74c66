// A count guarded by its own critical section; the linked components of the
// device model count their users with it. It never goes below 0.
#pragma once

#include "export/Common/CriticalSection.h"

class LockedCounter {
 public:
  LockedCounter() = default;
  virtual ~LockedCounter();

  // The new count.
  int increment();
  // Lowers a positive count by 1 and answers the new count; 0 stays 0.
  int decrement();
  int getCount() const;

 private:
  int count = 0;
  mutable CriticalSection lock;
};
