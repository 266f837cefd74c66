#include "transports/usb1/core/Usb1AdapterLock.h"

#include "platform/kernel/kernel.h"

#include <chrono>

namespace {

// How often a reader looks at its stop flag while it waits for the mutex.
constexpr DWORD kReaderLockSlice = 50;

bool isHeld(DWORD outcome) { return outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED; }

bool lockWithin(std::recursive_timed_mutex& mutex, DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    mutex.lock();
    return true;
  }
  return mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

Usb1AdapterLock::Usb1AdapterLock(const Mutex& mutex, DWORD milliseconds)
    : handle(mutex.getHandle()), locked(isHeld(WaitForSingleObject(handle, milliseconds))) {}

Usb1AdapterLock::Usb1AdapterLock(std::recursive_timed_mutex& mutex, DWORD milliseconds)
    : local(&mutex), locked(lockWithin(mutex, milliseconds)) {}

Usb1AdapterLock::~Usb1AdapterLock() {
  if (!locked) return;
  if (local)
    local->unlock();
  else
    ReleaseMutex(handle);
}

bool Usb1AdapterLock::acquireForReader(const Mutex& mutex, const std::atomic<bool>& reading) {
  while (reading) {
    if (!isHeld(WaitForSingleObject(mutex.getHandle(), kReaderLockSlice))) continue;
    if (reading) return true;
    ReleaseMutex(mutex.getHandle());
    return false;
  }
  return false;
}

bool Usb1AdapterLock::acquireForReader(std::recursive_timed_mutex& mutex, const std::atomic<bool>& reading) {
  while (reading) {
    if (!lockWithin(mutex, kReaderLockSlice)) continue;
    if (reading) return true;
    mutex.unlock();
    return false;
  }
  return false;
}
