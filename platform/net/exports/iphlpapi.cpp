// The export of "iphlpapi.dll" (the IP Helper's adapter list): iphlpapi.so
// in the program folder, loaded by name, over the layer's call of the same
// name. Never link this library: load it.
#include "platform/net/calls.h"

#include <type_traits>

namespace calls = platform::net::calls;

extern "C" {
DWORD WINAPI iphlpapi_GetAdaptersInfo(PIP_ADAPTER_INFO adapters, ULONG* size) __asm__("GetAdaptersInfo");
}

DWORD WINAPI iphlpapi_GetAdaptersInfo(PIP_ADAPTER_INFO adapters, ULONG* size) {
  return calls::GetAdaptersInfo(adapters, size);
}
static_assert(std::is_same_v<decltype(&iphlpapi_GetAdaptersInfo), LPFN_GETADAPTERSINFO>);
