#include "transports/usb1/core/Usb1AdapterLock.h"

#include <chrono>

namespace {

// How often a reader looks at its stop flag while it waits for the lock.
constexpr DWORD kReaderLockSlice = 50;

bool lockWithin(Usb1AdapterMutex& mutex, DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    mutex.lock();
    return true;
  }
  // A free mutex is taken without reading the clock for a deadline.
  return mutex.try_lock() || mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

Usb1AdapterLock::Usb1AdapterLock(Usb1AdapterMutex& mutex, DWORD milliseconds)
    : mutex(mutex), locked(lockWithin(mutex, milliseconds)) {}

Usb1AdapterLock::~Usb1AdapterLock() {
  if (locked) mutex.unlock();
}

bool Usb1AdapterLock::acquireForReader(Usb1AdapterMutex& mutex, const std::atomic<bool>& reading) {
  while (reading) {
    if (!lockWithin(mutex, kReaderLockSlice)) continue;
    if (reading) return true;
    mutex.unlock();
    return false;
  }
  return false;
}
