// Winsock's address calls: byte order, address texts, the host name and the
// host entries of names and addresses.
#include "platform/net/SocketTable.h"
#include "platform/net/calls.h"
#include "platform/net/errors.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform::net {
namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
constexpr bool kSwap = std::endian::native == std::endian::little;

// One part of an address text: decimal, octal after a leading 0,
// hexadecimal after 0x. Advances `at`; false when it holds no number or one
// beyond 32 bits.
bool readPart(const char*& at, std::uint64_t& value) {
  value = 0;
  int base = 10;
  if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
    base = 16;
    at += 2;
  } else if (at[0] == '0') {
    base = 8;
  }
  const char* start = at;
  for (;; ++at) {
    int digit;
    const char c = *at;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (digit >= base) return false;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return false;
  }
  return at != start;
}

// The address of a text in host order, or false.
bool parseAddress(const char* text, std::uint32_t& address) {
  if (!text) return false;
  std::uint64_t parts[4];
  int count = 0;
  const char* at = text;
  for (;;) {
    if (count == 4 || !readPart(at, parts[count])) return false;
    ++count;
    if (*at == '.') {
      ++at;
      continue;
    }
    // Text after a blank is not looked at.
    if (*at != '\0' && *at != ' ') return false;
    break;
  }
  // The last part fills the bytes the others leave: a.b.c takes c as 16 bits.
  for (int i = 0; i + 1 < count; ++i)
    if (parts[i] > 0xFF) return false;
  const int lastBits = 8 * (5 - count);
  if (lastBits < 32 && parts[count - 1] >> lastBits) return false;
  std::uint32_t value = static_cast<std::uint32_t>(parts[count - 1]);
  for (int i = 0; i + 1 < count; ++i) value |= static_cast<std::uint32_t>(parts[i]) << (24 - 8 * i);
  address = value;
  return true;
}

// The host entry of the calling thread, as the system keeps one per thread.
// Fixed storage: a caller that kept the pointers of an earlier answer reads
// the newer answer through them, never freed memory.
constexpr std::size_t kMaxAddresses = 35;
struct HostEntryStore {
  char name[256];
  ULONG addresses[kMaxAddresses];  // network order
  char* addressList[kMaxAddresses + 1];
  char* aliases[1];
  hostent entry;
};

hostent* answerEntry(const std::string& name, const std::vector<std::uint32_t>& addresses) {
  thread_local HostEntryStore store;
  std::snprintf(store.name, sizeof store.name, "%s", name.c_str());
  const std::size_t count = std::min(addresses.size(), kMaxAddresses);
  for (std::size_t i = 0; i < count; ++i) {
    store.addresses[i] = calls::htonl(addresses[i]);
    store.addressList[i] = reinterpret_cast<char*>(&store.addresses[i]);
  }
  store.addressList[count] = nullptr;
  store.aliases[0] = nullptr;
  store.entry.h_name = store.name;
  store.entry.h_aliases = store.aliases;
  store.entry.h_addrtype = AF_INET;
  store.entry.h_length = 4;
  store.entry.h_addr_list = store.addressList;
  return &store.entry;
}

hostent* failLookup(int error) {
  SetLastError(static_cast<DWORD>(error));
  return nullptr;
}

int lookupError(host::Lookup result) {
  switch (result) {
    case host::Lookup::NotFound: return WSAHOST_NOT_FOUND;
    case host::Lookup::TryAgain: return WSATRY_AGAIN;
    default: return WSANO_RECOVERY;
  }
}

std::string ownHostName() {
  std::string name;
  host::hostName(name);
  return name;
}

bool isOwnName(const std::string& name) {
  if (equalsIgnoreCase(name, ownHostName())) return true;
  char computer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof computer;
  return GetComputerNameA(computer, &size) && equalsIgnoreCase(name, computer);
}

constexpr std::uint32_t kLoopback = 0x7F000001;

// The addresses of the interfaces that are up, loopback left out; the
// loopback address when there is no other. The host's own resolver would
// answer 127.0.1.1 from its hosts file, which no peer can reach.
std::vector<std::uint32_t> ownAddresses() {
  std::vector<host::Interface> interfaces;
  std::vector<std::uint32_t> addresses;
  host::listInterfaces(interfaces);
  for (const auto& interface : interfaces) {
    if (!interface.up || !interface.running || interface.loopback) continue;
    for (const auto& address : interface.addresses) addresses.push_back(address.address);
  }
  if (addresses.empty()) addresses.push_back(kLoopback);
  return addresses;
}

bool isOwnAddress(std::uint32_t wanted) {
  std::vector<host::Interface> interfaces;
  host::listInterfaces(interfaces);
  for (const auto& interface : interfaces)
    for (const auto& address : interface.addresses)
      if (address.address == wanted) return true;
  return false;
}

}  // namespace

namespace calls {

ULONG WSAAPI htonl(ULONG value) { return kSwap ? __builtin_bswap32(value) : value; }
ULONG WSAAPI ntohl(ULONG value) { return kSwap ? __builtin_bswap32(value) : value; }
USHORT WSAAPI htons(USHORT value) { return kSwap ? __builtin_bswap16(value) : value; }
USHORT WSAAPI ntohs(USHORT value) { return kSwap ? __builtin_bswap16(value) : value; }

ULONG WSAAPI inet_addr(const char* text) {
  std::uint32_t address = 0;
  if (!parseAddress(text, address)) return INADDR_NONE;
  return htonl(address);
}

char* WSAAPI inet_ntoa(in_addr address) {
  thread_local char text[16];
  unsigned char bytes[4];
  std::memcpy(bytes, &address.s_addr, sizeof bytes);
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

int WSAAPI gethostname(char* name, int size) {
  if (!requireStartup()) return SOCKET_ERROR;
  if (!name || size <= 0) return failWith(WSAEFAULT);
  std::string hostName;
  if (int error = host::hostName(hostName)) return failWith(wsaErrorFromErrno(error));
  if (hostName.size() >= static_cast<std::size_t>(size)) return failWith(WSAEFAULT);
  std::memcpy(name, hostName.c_str(), hostName.size() + 1);
  return 0;
}

hostent* WSAAPI gethostbyname(const char* name) {
  if (!requireStartup()) return nullptr;
  const std::string wanted = name ? name : "";
  if (wanted.empty() || isOwnName(wanted)) return answerEntry(ownHostName(), ownAddresses());
  if (equalsIgnoreCase(wanted, "localhost")) return answerEntry("localhost", {kLoopback});
  std::uint32_t numeric = 0;
  if (parseAddress(wanted.c_str(), numeric)) return answerEntry(wanted, {numeric});
  std::vector<std::uint32_t> addresses;
  const host::Lookup result = host::resolveName(wanted, addresses);
  if (result != host::Lookup::Found) return failLookup(lookupError(result));
  return answerEntry(wanted, addresses);
}

hostent* WSAAPI gethostbyaddr(const char* address, int size, int type) {
  if (!requireStartup()) return nullptr;
  if (!address) return failLookup(WSAEFAULT);
  if (type != AF_INET) return failLookup(WSAEAFNOSUPPORT);
  if (size < 4) return failLookup(WSAEFAULT);
  ULONG networkOrder;
  std::memcpy(&networkOrder, address, sizeof networkOrder);
  const std::uint32_t wanted = ntohl(networkOrder);
  if (wanted == kLoopback) return answerEntry("localhost", {wanted});
  if (isOwnAddress(wanted)) return answerEntry(ownHostName(), {wanted});
  std::string name;
  const host::Lookup result = host::resolveAddress(wanted, name);
  if (result != host::Lookup::Found) return failLookup(lookupError(result));
  return answerEntry(name, {wanted});
}

}  // namespace calls
}  // namespace platform::net
