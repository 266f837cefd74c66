// Where the class sockets live and who may use them.
#pragma once

#include "platform/com/com.h"

#include <sys/types.h>

#include <string>

namespace platform::com {

// The folder "com" of the root, made with mode 0700 (and set to it).
std::string socketFolder();
std::string socketPath(const CLSID& clsid);
// A peer may use us when it runs as our user or as root.
bool peerAllowed(int fd, pid_t& peerPid);
// Connects to a class socket: the socket, or -1 with errno.
int connectTo(const std::string& path);

}  // namespace platform::com
