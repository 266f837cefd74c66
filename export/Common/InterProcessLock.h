// Scoped ownership of a named Mutex without time limit: the log writer and
// the persistence store hold one for each operation, so that the processes of
// the system take turns.
#pragma once

#include "export/Common/Mutex.h"

class InterProcessLock {
 public:
  // Throws Win32Exception "InterProcessLock has no name" (code 0) for an
  // unnamed mutex.
  explicit InterProcessLock(Mutex& mutex);
  ~InterProcessLock();
  InterProcessLock(const InterProcessLock&) = delete;
  InterProcessLock& operator=(const InterProcessLock&) = delete;

 private:
  Mutex* mutex;
};
