#include "transports/usb1/core/Usb1AdapterLock.h"

#include "platform/kernel/kernel.h"

namespace {

// How often a reader looks at its stop flag while it waits for the mutex.
constexpr DWORD kReaderLockSlice = 50;

bool isHeld(DWORD outcome) { return outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED; }

}  // namespace

Usb1AdapterLock::Usb1AdapterLock(const Mutex& mutex, DWORD milliseconds)
    : handle(mutex.getHandle()), locked(isHeld(WaitForSingleObject(handle, milliseconds))) {}

Usb1AdapterLock::~Usb1AdapterLock() {
  if (locked) ReleaseMutex(handle);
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
