#include "export/Common/AtomicCounter.h"

LONG atomicIncrement(volatile LONG* value) { return InterlockedIncrement(value); }

LONG atomicDecrement(volatile LONG* value) { return InterlockedDecrement(value); }
