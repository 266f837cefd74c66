// The table of system message texts behind FormatMessageA. Internal to platform/.
#pragma once

#include "platform/base/base.h"

namespace platform {

// The English text of a Win32 error number without line end, or null when
// the system has none.
const char* systemMessageText(DWORD code);

}  // namespace platform
