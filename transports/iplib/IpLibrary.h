// The process's binding of Winsock: "ws2_32.dll" loaded by name, each
// function resolved by name, Winsock started once. The socket and address
// classes call through the pointers; nothing links Winsock. The instance
// lives until the process ends, or until the plug-in that holds it shuts
// down with every socket of its own closed (destroyInstance: WSACleanup and
// the library unloaded), so that unloading a plug-in leaves nothing behind.
#pragma once

#include "export/Common/BasicDll.h"
#include "platform/net/net.h"

// Winsock needs nothing run at load or unload beyond WSAStartup, which the
// library calls itself.
class PlainDllHandler {
 public:
  template <class Dll>
  void initialize(Dll&) {}
  template <class Dll>
  void uninitialize(Dll&) {}
};

class IpLibrary {
 public:
  // Created on first use under a process-wide lock. Throws the loader's
  // Win32Exception for a missing library or function, or WinSockException
  // when WSAStartup fails; a later call tries again.
  static IpLibrary& getInstance();
  // Ends Winsock for this module and frees the binding; the next
  // getInstance starts it again. Only when no socket is open.
  static void destroyInstance();
  ~IpLibrary();

  IpLibrary(const IpLibrary&) = delete;
  IpLibrary& operator=(const IpLibrary&) = delete;

  LPFN_WSASTARTUP WSAStartup = nullptr;
  LPFN_WSACLEANUP WSACleanup = nullptr;
  LPFN_WSAGETLASTERROR WSAGetLastError = nullptr;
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

  // How many times WSAStartup ran in this process (once, by design).
  static int startupCount();

 private:
  IpLibrary();
  template <class Function>
  void resolve(const char* name, Function& function);

  BasicDll<PlainDllHandler> library;
};
