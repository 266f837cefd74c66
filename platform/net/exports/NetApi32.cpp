// The export of "NetApi32" (NetBIOS): NetApi32.so in the program folder,
// loaded by name, over the layer's call of the same name. Never link this
// library: load it.
#include "platform/net/calls.h"

#include <type_traits>

namespace calls = platform::net::calls;

extern "C" {
UCHAR WINAPI netapi32_Netbios(PNCB ncb) __asm__("Netbios");
}

UCHAR WINAPI netapi32_Netbios(PNCB ncb) { return calls::Netbios(ncb); }
static_assert(std::is_same_v<decltype(&netapi32_Netbios), LPFN_NETBIOS>);
