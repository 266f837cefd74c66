// Dialog template items for tests, in the order a resource script gives
// them: class, text, id, style (WS_CHILD | WS_VISIBLE added), place, size.
#pragma once

#include "platform/user/user.h"

namespace platform::user::testing {

using platform::user::dialogItem;

}  // namespace platform::user::testing
