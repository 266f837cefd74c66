#include "transports/dov3/identity/HostAdapterAddress.h"

#include "export/Common/Exception.h"
#include "export/Common/LazySingleton.h"
#include "platform/net/net.h"
#include "transports/dov3/core/Dov3Log.h"

#include <cstring>
#include <vector>

namespace {

// Made on first use, destroyed by the transport's shut-down (never at
// exit: the module table of the bindings may be gone by then).
LazySingleton<IpHelperLibrary> ipHelper;
LazySingleton<NetBiosLibrary> netBios;

constexpr ULONG kAdapterBufferSize = 2048;
constexpr WORD kAdapterStatusSize = 600;
constexpr int kMacSize = 6;

std::unique_ptr<BasicDll<PlainDllHandler>> bind(const char* name) {
  try {
    return std::make_unique<BasicDll<PlainDllHandler>>(name);
  } catch (const Exception& e) {
    dov3Log(1, e.getMessage());
    return nullptr;
  }
}

}  // namespace

IpHelperLibrary* IpHelperLibrary::getInstance() {
  return ipHelper.get([] { return std::unique_ptr<IpHelperLibrary>(new IpHelperLibrary()); });
}

void IpHelperLibrary::destroyInstance() { ipHelper.destroy(); }

IpHelperLibrary::IpHelperLibrary() : dll(bind("iphlpapi.dll")) {}

bool IpHelperLibrary::getMacAddress(Data& mac) {
  mac.clear();
  if (!dll) return false;
  try {
    auto getAdaptersInfo = reinterpret_cast<LPFN_GETADAPTERSINFO>(reinterpret_cast<void (*)()>(dll->getProcAddress("GetAdaptersInfo")));
    ULONG size = kAdapterBufferSize;
    std::vector<unsigned char> buffer(size);
    DWORD result = getAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    // More adapters than the buffer holds: the first one is still wanted.
    if (result == ERROR_BUFFER_OVERFLOW && size > buffer.size()) {
      buffer.assign(size, 0);
      result = getAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    }
    if (result != 0 || size == 0) return false;
    const auto* first = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data());
    mac.append(first->Address, kMacSize);
    return true;
  } catch (const Exception& e) {
    if (dov3LogEnabled(8)) dov3Log(8, e.getMessage());
    return false;
  }
}

NetBiosLibrary* NetBiosLibrary::getInstance() {
  return netBios.get([] { return std::unique_ptr<NetBiosLibrary>(new NetBiosLibrary()); });
}

void NetBiosLibrary::destroyInstance() { netBios.destroy(); }

NetBiosLibrary::NetBiosLibrary() : dll(bind("NetApi32")) {}

bool NetBiosLibrary::getMacAddress(Data& mac) {
  mac.clear();
  if (!dll) return false;
  try {
    auto netbios = reinterpret_cast<LPFN_NETBIOS>(reinterpret_cast<void (*)()>(dll->getProcAddress("Netbios")));
    NCB reset{};
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = 0;
    if (netbios(&reset) != NRC_GOODRET) return false;
    std::vector<UCHAR> status(kAdapterStatusSize);
    NCB query{};
    query.ncb_command = NCBASTAT;
    query.ncb_lana_num = 0;
    std::memset(query.ncb_callname, ' ', NCBNAMSZ);
    query.ncb_callname[0] = '*';
    query.ncb_buffer = status.data();
    query.ncb_length = kAdapterStatusSize;
    if (netbios(&query) != NRC_GOODRET) return false;
    mac.append(status.data(), kMacSize);
    return true;
  } catch (const Exception& e) {
    if (dov3LogEnabled(8)) dov3Log(8, e.getMessage());
    return false;
  }
}
