#include "transports/iplib/HostEntry.h"

#include "export/Common/Exception.h"
#include "transports/iplib/IpLibrary.h"
#include "transports/iplib/Socket.h"

#include <cstring>
#include <vector>

bool HostEntry::load() {
  IpLibrary& ip = IpLibrary::getInstance();
  char hostName[256] = {};
  if (ip.gethostname(hostName, sizeof hostName) != 0) return false;
  const hostent* entry = ip.gethostbyname(hostName);
  if (!entry) return false;
  name = entry->h_name ? entry->h_name : "";
  aliases.clear();
  for (char** alias = entry->h_aliases; alias && *alias; ++alias) aliases.emplace_back(*alias);
  addressType = entry->h_addrtype;
  addressLength = entry->h_length;
  addresses.clear();
  // The count is a 16-bit number: at most 65535 addresses are taken.
  for (char** at = entry->h_addr_list; at && *at && addresses.size() < 0xFFFF; ++at) {
    ULONG address;
    std::memcpy(&address, *at, sizeof address);
    addresses.push_back(ip.ntohl(address));
  }
  return true;
}

int HostEntry::getAddressCount() {
  if (!load()) return 0;
  return static_cast<int>(addresses.size());
}

bool HostEntry::getAddress(int index, ULONG& out) {
  if (index < 0 || index >= getAddressCount()) return false;
  out = addresses[static_cast<size_t>(index)];
  return true;
}

bool HostEntry::getNetMask(int index, ULONG& out) {
  out = 0;
  ULONG address;
  if (!getAddress(index, address)) return false;
  try {
    IpLibrary& ip = IpLibrary::getInstance();
    UdpSocket socket;
    socket.bind(SocketAddress(address, 0));
    // 1024 bytes hold 13 entries: a computer with more addresses would find
    // the mask of none, and discovery no local subnet. The list grows until
    // it fits (a bounded number of times).
    std::vector<INTERFACE_INFO> list(1024 / sizeof(INTERFACE_INFO));
    DWORD returned = 0;
    for (int attempt = 0;; ++attempt) {
      const DWORD size = static_cast<DWORD>(list.size() * sizeof(INTERFACE_INFO));
      if (ip.WSAIoctl(socket.getHandle(), SIO_GET_INTERFACE_LIST, nullptr, 0, list.data(), size, &returned, nullptr,
                      nullptr) != SOCKET_ERROR)
        break;
      if (ip.WSAGetLastError() != WSAEFAULT || attempt >= 8) socket.throwError();
      list.resize(list.size() * 4);
    }
    const DWORD count = returned / sizeof(INTERFACE_INFO);
    for (DWORD i = 0; i < count && i < list.size(); ++i) {
      if ((list[i].iiFlags & IFF_UP) == 0) continue;
      if (ip.ntohl(list[i].iiAddress.AddressIn.sin_addr.s_addr) != address) continue;
      out = ip.ntohl(list[i].iiNetmask.AddressIn.sin_addr.s_addr);
      return true;
    }
  } catch (const Exception&) {
  }
  return false;
}

bool HostEntry::getSubnetAddress(int index, ULONG& out) {
  ULONG address, mask;
  if (!getAddress(index, address) || !getNetMask(index, mask)) return false;
  out = address & mask;
  return true;
}

bool HostEntry::getBroadcastAddress(int index, ULONG& out) {
  out = 0;
  ULONG mask, subnet;
  if (!getNetMask(index, mask) || !getSubnetAddress(index, subnet)) return false;
  out = ~mask | subnet;
  return true;
}
