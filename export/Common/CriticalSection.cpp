/*
 * Wraps a system critical section; the count rises after entering and falls before leaving, so its
 * writers never overlap.
 */
#include "export/Common/CriticalSection.h"

CriticalSection::CriticalSection() { InitializeCriticalSection(&section); }

CriticalSection::~CriticalSection() { DeleteCriticalSection(&section); }

void CriticalSection::enter() {
  EnterCriticalSection(&section);
  count.fetch_add(1, std::memory_order_relaxed);
}

void CriticalSection::leave() {
  count.fetch_sub(1, std::memory_order_relaxed);
  LeaveCriticalSection(&section);
}
