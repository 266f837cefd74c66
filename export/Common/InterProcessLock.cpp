#include "export/Common/InterProcessLock.h"

#include "export/Common/Win32Exception.h"

InterProcessLock::InterProcessLock(Mutex& mutex) : mutex(&mutex) {
  if (mutex.getName().empty()) THROW_WIN32("InterProcessLock has no name", 0);
  mutex.acquire(INFINITE);
}

InterProcessLock::~InterProcessLock() {
  try {
    mutex->release();
  } catch (...) {
    // A destructor must not throw; the mutex stays with a thread that ends.
  }
}
