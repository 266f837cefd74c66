// Where the class sockets live and who may use them.
#pragma once

#include "platform/com/com.h"

#include <sys/types.h>

#include <string>

namespace platform::com {

// The folder "com" of the root, made with mode 0700 (and set to it).
std::string socketFolder();
std::string socketPath(const CLSID& clsid);

}  // namespace platform::com
