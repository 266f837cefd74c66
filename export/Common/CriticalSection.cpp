#include "export/Common/CriticalSection.h"

CriticalSection::CriticalSection() { InitializeCriticalSection(&section); }

CriticalSection::~CriticalSection() { DeleteCriticalSection(&section); }

void CriticalSection::enter() {
  EnterCriticalSection(&section);
  ++count;
}

void CriticalSection::leave() {
  --count;
  LeaveCriticalSection(&section);
}
