// What the system asks of the computer's network interfaces: Winsock's
// interface list and route query, the IP Helper's adapter list and the
// NetBIOS adapter status. All of it is read from the calling thread's
// network namespace at each call.
#include "platform/net/SocketTable.h"
#include "platform/net/calls.h"
#include "platform/net/errors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace platform::net {
namespace {

// Takes the address in host byte order and stores it in network order: 0x0A010001 is laid out as
// the bytes 10, 1, 0, 1. The port stays 0.
sockaddr_gen addressRecord(std::uint32_t address) {
  sockaddr_gen record{};
  record.AddressIn.sin_family = AF_INET;
  record.AddressIn.sin_addr.s_addr = calls::htonl(address);
  return record;
}

ULONG interfaceFlags(const host::Interface& interface) {
  ULONG flags = 0;
  if (interface.up && interface.running) flags |= IFF_UP;
  if (interface.broadcast) flags |= IFF_BROADCAST;
  if (interface.loopback) flags |= IFF_LOOPBACK;
  if (interface.pointToPoint) flags |= IFF_POINTTOPOINT;
  if (interface.multicast) flags |= IFF_MULTICAST;
  return flags;
}

// Makes one record per address, not per interface: two addresses on one interface give two records
// with the same flags, and an interface without an address gives none.
int interfaceList(LPVOID out, DWORD outSize, DWORD& written) {
  std::vector<host::Interface> interfaces;
  if (int error = host::listInterfaces(interfaces)) return wsaErrorFromErrno(error);
  std::vector<INTERFACE_INFO> records;
  for (const auto& interface : interfaces) {
    for (const auto& address : interface.addresses) {
      INTERFACE_INFO record{};
      record.iiFlags = interfaceFlags(interface);
      record.iiAddress = addressRecord(address.address);
      record.iiBroadcastAddress = addressRecord(address.broadcast);
      record.iiNetmask = addressRecord(address.mask);
      records.push_back(record);
    }
  }
  const std::size_t bytes = records.size() * sizeof(INTERFACE_INFO);
  // There is no partial answer. Five addresses need 5 * 76 = 380 bytes, and a buffer of 379 fails
  // untouched. An empty list succeeds even with a null buffer.
  if (bytes > 0 && (!out || outSize < bytes)) return WSAEFAULT;
  if (bytes > 0) std::memcpy(out, records.data(), bytes);
  written = static_cast<DWORD>(bytes);
  return 0;
}

int routingInterface(LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& written) {
  if (!in || inSize < sizeof(sockaddr_in) || !out || outSize < sizeof(sockaddr_in)) return WSAEFAULT;
  sockaddr_in destination;
  // Copied out rather than read through a cast, because the caller's untyped pointer need not be
  // aligned for a sockaddr_in.
  std::memcpy(&destination, in, sizeof destination);
  if (destination.sin_family != AF_INET) return WSAEAFNOSUPPORT;
  const host::Endpoint target{calls::ntohl(destination.sin_addr.s_addr), calls::ntohs(destination.sin_port)};
  std::uint32_t source = 0;
  if (int error = host::routeSource(target, source)) return wsaErrorFromErrno(error);
  const sockaddr_gen record = addressRecord(source);
  // Only the 16-byte IPv4 member is copied, not the 24-byte union, since the size check above asks
  // for no more than that.
  std::memcpy(out, &record.AddressIn, sizeof(sockaddr_in));
  written = sizeof(sockaddr_in);
  return 0;
}

// The adapters of the IP Helper and of NetBIOS: every interface but
// loopback, by index.
std::vector<host::Interface> adapters() {
  std::vector<host::Interface> interfaces;
  // A failed listing becomes an empty list, so GetAdaptersInfo answers it with ERROR_NO_DATA and
  // Netbios with NRC_BRIDGE.
  if (host::listInterfaces(interfaces) != 0) return {};
  std::erase_if(interfaces, [](const host::Interface& interface) { return interface.loopback; });
  return interfaces;
}

void dotted(std::uint32_t address, char (&text)[16]) {
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                address & 0xFF);
}

void fillAddress(IP_ADDR_STRING& record, std::uint32_t address, std::uint32_t mask) {
  dotted(address, record.IpAddress.String);
  dotted(mask, record.IpMask.String);
}

// The LAN adapters of NetBIOS: the adapters with an Ethernet address.
std::vector<host::Interface> lanAdapters() {
  auto list = adapters();
  // Removal keeps the order, and the position in what remains is the LAN adapter number. The size
  // test is also what lets Netbios copy exactly six bytes.
  std::erase_if(list, [](const host::Interface& interface) { return interface.hardwareAddress.size() != 6; });
  return list;
}

// The LAN adapters that an NCBRESET of this process readied.
std::mutex resetLock;
// Hold resetLock while using the set. It is created at first use and never destroyed, so a call
// during process exit still finds it.
std::set<UCHAR>& resetAdapters() {
  static auto* adapters = new std::set<UCHAR>;
  return *adapters;
}

bool isLocalName(const UCHAR (&name)[NCBNAMSZ]) {
  if (name[0] != '*') return false;
  for (int i = 1; i < NCBNAMSZ; ++i)
    if (name[i] != ' ' && name[i] != '\0') return false;
  return true;
}

}  // namespace

namespace calls {

// The helpers only return an error number; it is turned into the failing answer here, in one
// place. The socket must exist, but neither query depends on which one it is.
int WSAAPI WSAIoctl(SOCKET socket, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                    LPDWORD bytesReturned, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (overlapped || completion) return failWith(WSAEOPNOTSUPP);
  if (!bytesReturned) return failWith(WSAEFAULT);
  *bytesReturned = 0;
  // Counted in a local first, so a failed query leaves the caller's count at 0.
  DWORD written = 0;
  int error;
  switch (code) {
    case SIO_GET_INTERFACE_LIST: error = interfaceList(out, outSize, written); break;
    case SIO_ROUTING_INTERFACE_QUERY: error = routingInterface(in, inSize, out, outSize, written); break;
    default: error = WSAEINVAL; break;
  }
  if (error) return failWith(error);
  *bytesReturned = written;
  return 0;
}

// Usually called twice, first for the size and then for the data. The interfaces are read anew
// each time, so the second call can again ask for more room.
DWORD WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  const auto list = adapters();
  if (list.empty()) return ERROR_NO_DATA;
  // Every address after an adapter's first takes a record of its own,
  // placed after the adapters.
  std::size_t extra = 0;
  // The test for more than one address also keeps 0 - 1 from wrapping for an adapter without any.
  for (const auto& interface : list)
    if (interface.addresses.size() > 1) extra += interface.addresses.size() - 1;
  const std::size_t needed = list.size() * sizeof(IP_ADAPTER_INFO) + extra * sizeof(IP_ADDR_STRING);
  if (!adapterInfo || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  // Built in aligned memory with the pointers the caller's buffer will
  // have, then copied: a caller's byte array need not be aligned for the
  // pointers inside.
  std::vector<IP_ADAPTER_INFO> records(list.size());
  // The records start zeroed, so the last one of each chain keeps a null Next.
  std::vector<IP_ADDR_STRING> more(extra);
  auto* base = reinterpret_cast<BYTE*>(adapterInfo);
  auto adapterAt = [&](std::size_t i) {
    return reinterpret_cast<IP_ADAPTER_INFO*>(base + i * sizeof(IP_ADAPTER_INFO));
  };
  auto extraAt = [&](std::size_t i) {
    return reinterpret_cast<IP_ADDR_STRING*>(base + list.size() * sizeof(IP_ADAPTER_INFO) + i * sizeof(IP_ADDR_STRING));
  };
  std::size_t nextExtra = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const host::Interface& interface = list[i];
    IP_ADAPTER_INFO& record = records[i];
    // Clears the fields not set below, such as DhcpEnabled, CurrentIpAddress and the lease times.
    std::memset(&record, 0, sizeof record);
    record.Next = i + 1 < list.size() ? adapterAt(i + 1) : nullptr;
    std::snprintf(record.AdapterName, sizeof record.AdapterName, "%s", interface.name.c_str());
    std::snprintf(record.Description, sizeof record.Description, "%s", interface.name.c_str());
    record.AddressLength = static_cast<UINT>(interface.hardwareAddress.size());
    std::memcpy(record.Address, interface.hardwareAddress.data(), interface.hardwareAddress.size());
    record.Index = interface.index;
    record.Type = interface.ethernet ? MIB_IF_TYPE_ETHERNET : MIB_IF_TYPE_OTHER;
    // Stands for an adapter without an address; the loop overwrites it when there is a first one.
    fillAddress(record.IpAddressList, 0, 0);
    IP_ADDR_STRING* previous = nullptr;
    for (std::size_t a = 0; a < interface.addresses.size(); ++a) {
      const auto& address = interface.addresses[a];
      if (a == 0) {
        fillAddress(record.IpAddressList, address.address, address.mask);
        continue;
      }
      fillAddress(more[nextExtra], address.address, address.mask);
      // With addresses A, B and C, A sits in the adapter itself, its Next leads to B, and B's
      // leads to C. The links are written into the local records but hold positions in the
      // caller's buffer.
      if (previous) {
        previous->Next = extraAt(nextExtra);
      } else {
        record.IpAddressList.Next = extraAt(nextExtra);
      }
      previous = &more[nextExtra];
      ++nextExtra;
    }
    fillAddress(record.GatewayList, interface.gateway, 0);
    fillAddress(record.DhcpServer, 0, 0);
    fillAddress(record.PrimaryWinsServer, 0, 0);
    fillAddress(record.SecondaryWinsServer, 0, 0);
  }
  std::memcpy(base, records.data(), records.size() * sizeof(IP_ADAPTER_INFO));
  if (!more.empty()) std::memcpy(extraAt(0), more.data(), more.size() * sizeof(IP_ADDR_STRING));
  return ERROR_SUCCESS;
}

UCHAR WINAPI Netbios(PNCB ncb) {
  if (!ncb) return NRC_BUFLEN;
  // Sets both result fields of the block, so every exit after the null check should go through it.
  auto finish = [ncb](UCHAR code) {
    ncb->ncb_retcode = code;
    ncb->ncb_cmd_cplt = code;
    return code;
  };
  const UCHAR command = ncb->ncb_command;
  // Tested before the command is compared, since the flag shares its byte: NCBASTAT with ASYNCH is
  // 0xB3.
  if (command & ASYNCH) return finish(NRC_ILLCMD);
  if (command != NCBRESET && command != NCBASTAT) return finish(NRC_ILLCMD);
  const auto lanas = lanAdapters();
  const UCHAR lana = ncb->ncb_lana_num;
  // Numbers count from 0. This check must come before lanas is indexed below.
  if (lana >= lanas.size()) return finish(NRC_BRIDGE);
  if (command == NCBRESET) {
    std::lock_guard guard(resetLock);
    resetAdapters().insert(lana);
    return finish(NRC_GOODRET);
  }
  {
    std::lock_guard guard(resetLock);
    if (!resetAdapters().count(lana)) return finish(NRC_ENVNOTDEF);
  }
  // Asking another computer would send datagrams: not done here.
  if (!isLocalName(ncb->ncb_callname)) return finish(NRC_ILLCMD);
  if (!ncb->ncb_buffer) return finish(NRC_BUFLEN);
  ADAPTER_STATUS status{};
  std::memcpy(status.adapter_address, lanas[lana].hardwareAddress.data(), 6);
  status.rev_major = 3;
  status.adapter_type = 0xFE;  // Ethernet
  status.max_dgram_size = 512;
  status.max_sess_pkt_size = 1470;
  // Of 60 bytes, a 10-byte buffer gets the first 10, which include the MAC address, and
  // NRC_INCOMP. A 600-byte buffer gets 60 and ncb_length becomes 60.
  const std::size_t copied = std::min<std::size_t>(ncb->ncb_length, sizeof status);
  std::memcpy(ncb->ncb_buffer, &status, copied);
  ncb->ncb_length = static_cast<WORD>(copied);
  return finish(copied < sizeof status ? NRC_INCOMP : NRC_GOODRET);
}

}  // namespace calls
}  // namespace platform::net
