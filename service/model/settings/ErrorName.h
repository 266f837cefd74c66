// The name of a Win32 error number for log texts ("rc=ERROR_TIMEOUT"):
// every log line of the service and its transports that names an error
// renders it here, from the number it travels as, so that a text never
// names a constant that does not exist.
#pragma once

#include "platform/base/base.h"

#include <string>

// The ERROR_* name that platform/base gives the number, or the number in
// decimal for one it does not name.
std::string errorName(DWORD code);
