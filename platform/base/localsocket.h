// The address of a Unix-domain socket that lives in the root's folders.
#pragma once

#include <sys/un.h>

#include <string>

namespace platform {

// Fills `address` for the socket file at `path`; false (errno ENAMETOOLONG)
// when the path does not fit the address.
bool localSocketAddress(const std::string& path, sockaddr_un& address);

}  // namespace platform
