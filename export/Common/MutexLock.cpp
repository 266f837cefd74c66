#include "export/Common/MutexLock.h"

MutexLock::MutexLock(Mutex& mutex, int milliseconds)
    : mutex(&mutex), locked(mutex.acquire(milliseconds == 0 ? 1 : static_cast<DWORD>(milliseconds))) {}

MutexLock::~MutexLock() {
  if (!locked) return;
  try {
    mutex->release();
  } catch (...) {
  }
}
