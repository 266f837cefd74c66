// Scoped attempt to own a Mutex within a time; isLocked() tells whether it
// succeeded.
#pragma once

#include "export/Common/Mutex.h"

class MutexLock {
 public:
  // 0 ms is taken as 1, so that the attempt is really made.
  MutexLock(Mutex& mutex, int milliseconds);
  ~MutexLock();
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  bool isLocked() const { return locked; }

 private:
  Mutex* mutex;
  bool locked;
};
