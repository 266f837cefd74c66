// Scoped guard of a CriticalSection: enters at construction, leaves at
// destruction.
#pragma once

#include "export/Common/CriticalSection.h"

class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) : section(&section) { section.enter(); }
  ~CriticalSectionLock() { section->leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection* section;
};
