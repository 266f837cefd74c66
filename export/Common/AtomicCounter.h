// Interlocked counting for the reference counts of the device objects.
#pragma once

#include "platform/base/base.h"

// The new value.
LONG atomicIncrement(volatile LONG* value);
LONG atomicDecrement(volatile LONG* value);
