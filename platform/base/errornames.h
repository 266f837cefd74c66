// The names of Win32 error numbers for log texts ("rc=ERROR_TIMEOUT"): every
// layer that writes a log line naming an error renders it here, from the
// number it travels as, so that a text never names a constant that does not
// exist.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace platform {

// The name that platform/base gives the number, or the number in decimal
// for one it does not name.
std::string errorName(DWORD code);

}  // namespace platform
