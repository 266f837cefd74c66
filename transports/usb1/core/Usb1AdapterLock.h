// Holds a USB adapter's mutex for one scope: one wait, and one release when
// it was had. The print, scan and panel adapters take their mutex again
// while they hold it (a visitor or a state change run under it), so each
// hold gives back only its own count.
// Also the reader threads' way in: they wait in short slices so that a
// closing thread that holds the mutex while it joins them is never blocked.
#pragma once

#include "platform/base/base.h"

#include <atomic>
#include <mutex>

// The adapters' lock: process-local (nothing outside the process shares an
// adapter), recursive and with a time limit, at the price of an
// uncontended atomic per hold.
using Usb1AdapterMutex = std::recursive_timed_mutex;

class Usb1AdapterLock {
 public:
  Usb1AdapterLock(Usb1AdapterMutex& mutex, DWORD milliseconds);
  ~Usb1AdapterLock();
  Usb1AdapterLock(const Usb1AdapterLock&) = delete;
  Usb1AdapterLock& operator=(const Usb1AdapterLock&) = delete;

  bool isLocked() const { return locked; }

  // Takes the lock for a reader thread, giving up as soon as `reading`
  // goes false (also when it does while the lock was being had); true
  // when held, to be given back with unlock().
  static bool acquireForReader(Usb1AdapterMutex& mutex, const std::atomic<bool>& reading);

 private:
  Usb1AdapterMutex& mutex;
  bool locked;
};
