// Holds a USB adapter's mutex for one scope: one wait, and one release when
// it was had. The print, scan and panel adapters take their mutex again
// while they hold it (a visitor or a state change run under it), so each
// hold gives back only its own count, unlike MutexLock, which releases all.
// Also the reader threads' way in: they wait in short slices so that a
// closing thread that holds the mutex while it joins them is never blocked.
#pragma once

#include "export/Common/Mutex.h"
#include "platform/base/base.h"

#include <atomic>

class Usb1AdapterLock {
 public:
  Usb1AdapterLock(const Mutex& mutex, DWORD milliseconds);
  ~Usb1AdapterLock();
  Usb1AdapterLock(const Usb1AdapterLock&) = delete;
  Usb1AdapterLock& operator=(const Usb1AdapterLock&) = delete;

  bool isLocked() const { return locked; }

  // Takes the mutex for a reader thread, giving up as soon as `reading`
  // goes false (also when it does while the mutex was being had); true
  // when held, to be given back with ReleaseMutex.
  static bool acquireForReader(const Mutex& mutex, const std::atomic<bool>& reading);

 private:
  HANDLE handle;
  bool locked;
};
