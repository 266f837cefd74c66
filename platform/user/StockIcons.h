// The pictures of the system's icon ids (IDI_APPLICATION to IDI_WINLOGO).
#pragma once

#include "platform/user/user.h"

namespace platform::user {

// The process's one icon for a system icon id, drawn at its first use and
// kept for the process; null for any other id.
HICON stockIcon(WORD id);

}  // namespace platform::user
