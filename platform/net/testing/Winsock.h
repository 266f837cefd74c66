// The modules of the net layer as the system binds them: loaded by name
// through LoadLibraryA, every function resolved by name through
// GetProcAddress. For the tests and benchmarks.
#pragma once

#include "platform/modules/modules.h"
#include "platform/net/net.h"

#include <string>

namespace platform::net::testing {

// The pointer type is deduced from the field passed in, so this one template serves every
// signature. A failed lookup leaves null in function and adds the name to missing, so a caller may
// ignore the result and look at missing after a whole run of lookups.
template <class Function>
bool resolve(HMODULE module, const char* name, Function& function, std::string& missing) {
  // FARPROC is the generic type; going through void (*)() says the cast is meant.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  // The separator goes in only before a second or later name: if bind and then send fail, missing
  // reads "bind, send".
  if (!function) missing += std::string(missing.empty() ? "" : ", ") + name;
  return function != nullptr;
}

// Each pointer bears the name of the function it holds, so a call such as ws.socket(...) reads
// like the plain one but goes through the loaded module. The pointers are null until load() has
// run and must not be used after this object is destroyed.
struct Winsock {
  HMODULE module = nullptr;
  LPFN_WSASTARTUP WSAStartup = nullptr;
  LPFN_WSACLEANUP WSACleanup = nullptr;
  LPFN_WSAGETLASTERROR WSAGetLastError = nullptr;
  LPFN_WSASETLASTERROR WSASetLastError = nullptr;
  LPFN_WSAIOCTL WSAIoctl = nullptr;
  LPFN_SOCKET socket = nullptr;
  LPFN_CLOSESOCKET closesocket = nullptr;
  LPFN_BIND bind = nullptr;
  LPFN_CONNECT connect = nullptr;
  LPFN_SEND send = nullptr;
  LPFN_SENDTO sendto = nullptr;
  LPFN_RECV recv = nullptr;
  LPFN_RECVFROM recvfrom = nullptr;
  LPFN_SELECT select = nullptr;
  LPFN_IOCTLSOCKET ioctlsocket = nullptr;
  LPFN_INET_ADDR inet_addr = nullptr;
  LPFN_INET_NTOA inet_ntoa = nullptr;
  LPFN_NTOHL ntohl = nullptr;
  LPFN_NTOHS ntohs = nullptr;
  LPFN_HTONS htons = nullptr;
  LPFN_HTONL htonl = nullptr;
  LPFN_GETSOCKNAME getsockname = nullptr;
  LPFN_GETHOSTNAME gethostname = nullptr;
  LPFN_GETHOSTBYNAME gethostbyname = nullptr;
  LPFN_GETHOSTBYADDR gethostbyaddr = nullptr;
  LPFN_SETSOCKOPT setsockopt = nullptr;
  LPFN_GETSOCKOPT getsockopt = nullptr;
  LPFN_SHUTDOWN shutdown = nullptr;
  std::string missing;

  // Loads "ws2_32.dll" and resolves every function; false names what failed.
  bool load() {
    module = LoadLibraryA("ws2_32.dll");
    if (!module) {
      missing = "ws2_32.dll (error " + std::to_string(GetLastError()) + ")";
      return false;
    }
    resolve(module, "WSAStartup", WSAStartup, missing);
    resolve(module, "WSACleanup", WSACleanup, missing);
    resolve(module, "WSAGetLastError", WSAGetLastError, missing);
    resolve(module, "WSASetLastError", WSASetLastError, missing);
    resolve(module, "WSAIoctl", WSAIoctl, missing);
    resolve(module, "socket", socket, missing);
    resolve(module, "closesocket", closesocket, missing);
    resolve(module, "bind", bind, missing);
    resolve(module, "connect", connect, missing);
    resolve(module, "send", send, missing);
    resolve(module, "sendto", sendto, missing);
    resolve(module, "recv", recv, missing);
    resolve(module, "recvfrom", recvfrom, missing);
    resolve(module, "select", select, missing);
    resolve(module, "ioctlsocket", ioctlsocket, missing);
    resolve(module, "inet_addr", inet_addr, missing);
    resolve(module, "inet_ntoa", inet_ntoa, missing);
    resolve(module, "ntohl", ntohl, missing);
    resolve(module, "ntohs", ntohs, missing);
    resolve(module, "htons", htons, missing);
    resolve(module, "htonl", htonl, missing);
    resolve(module, "getsockname", getsockname, missing);
    resolve(module, "gethostname", gethostname, missing);
    resolve(module, "gethostbyname", gethostbyname, missing);
    resolve(module, "gethostbyaddr", gethostbyaddr, missing);
    resolve(module, "setsockopt", setsockopt, missing);
    resolve(module, "getsockopt", getsockopt, missing);
    resolve(module, "shutdown", shutdown, missing);
    // A failed lookup does not stop the ones after it, so missing lists all the failures at once;
    // still empty, it means that every pointer is set.
    return missing.empty();
  }

  // Loaded and started (version 2.0, as the system's IP library asks).
  bool start() {
    if (!load()) return false;
    WSADATA data;
    // The low byte is the major version and the high byte the minor, so 0x0002 asks for 2.0, while
    // 0x0200 would ask for 0.2. WSAStartup returns its error directly.
    return WSAStartup(0x0002, &data) == 0;
  }

  // Gives back the reference LoadLibraryA took; module is still null when load() never ran or
  // failed.
  ~Winsock() {
    if (module) FreeLibrary(module);
  }

  // An IPv4 socket address record; address and port in host order.
  sockaddr_in address(ULONG hostAddress, USHORT port) const {
    // The braces zero the whole record, its sin_zero padding included.
    sockaddr_in record{};
    record.sin_family = AF_INET;
    // htons and htonl are the resolved members here, so load() must have succeeded first. Port 80
    // is stored as the bytes 00 50, address 0x7F000001 as 7F 00 00 01.
    record.sin_port = htons(port);
    record.sin_addr.s_addr = htonl(hostAddress);
    return record;
  }
};

// The result points at the same record, which must outlive its use.
inline const sockaddr* asName(const sockaddr_in& address) { return reinterpret_cast<const sockaddr*>(&address); }
// For calls that fill the record in, such as recvfrom and getsockname.
inline sockaddr* asName(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

}  // namespace platform::net::testing
