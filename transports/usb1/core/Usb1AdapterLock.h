// Holds a USB adapter's mutex for one scope: one wait, and one release when
// it was had. The print, scan and panel adapters take their mutex again
// while they hold it (a visitor or a state change run under it), so each
// hold gives back only its own count, unlike MutexLock, which releases all.
// Also the reader threads' way in: they wait in short slices so that a
// closing thread that holds the mutex while it joins them is never blocked.
// The print adapter, whose lock is taken for every piece of print data, keeps
// a process-local recursive lock instead of a kernel mutex: the same rules
// at the price of an uncontended atomic.
#pragma once

#include "export/Common/Mutex.h"
#include "platform/base/base.h"

#include <atomic>
#include <mutex>

class Usb1AdapterLock {
 public:
  Usb1AdapterLock(const Mutex& mutex, DWORD milliseconds);
  Usb1AdapterLock(std::recursive_timed_mutex& mutex, DWORD milliseconds);
  ~Usb1AdapterLock();
  Usb1AdapterLock(const Usb1AdapterLock&) = delete;
  Usb1AdapterLock& operator=(const Usb1AdapterLock&) = delete;

  bool isLocked() const { return locked; }

  // Takes the mutex for a reader thread, giving up as soon as `reading`
  // goes false (also when it does while the mutex was being had); true
  // when held, to be given back with ReleaseMutex.
  static bool acquireForReader(const Mutex& mutex, const std::atomic<bool>& reading);
  // The same for a local lock, to be given back with unlock().
  static bool acquireForReader(std::recursive_timed_mutex& mutex, const std::atomic<bool>& reading);

 private:
  HANDLE handle = nullptr;
  std::recursive_timed_mutex* local = nullptr;
  bool locked;
};
