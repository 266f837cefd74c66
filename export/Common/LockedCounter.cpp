#include "export/Common/LockedCounter.h"

#include "export/Common/CriticalSectionLock.h"

LockedCounter::~LockedCounter() = default;

int LockedCounter::increment() {
  CriticalSectionLock guard(lock);
  return ++count;
}

int LockedCounter::decrement() {
  CriticalSectionLock guard(lock);
  if (count > 0) --count;
  return count;
}

int LockedCounter::getCount() const {
  CriticalSectionLock guard(lock);
  return count;
}
