#include "transports/iplib/IpLibrary.h"

#include "export/Common/LazySingleton.h"
#include "transports/iplib/WinSockException.h"

#include <atomic>

namespace {
// Not ended at exit: components may still close sockets while the process
// ends.
LazySingleton<IpLibrary> instance;
std::atomic<int> startups{0};
}  // namespace

IpLibrary& IpLibrary::getInstance() {
  return *instance.get([] { return std::unique_ptr<IpLibrary>(new IpLibrary()); });
}

void IpLibrary::destroyInstance() { instance.destroy(); }

IpLibrary::~IpLibrary() {
  if (WSACleanup) WSACleanup();
  --startups;
}

int IpLibrary::startupCount() { return startups.load(); }

template <class Function>
void IpLibrary::resolve(const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(library.getProcAddress(name)));
}

IpLibrary::IpLibrary() : library("ws2_32.dll") {
  resolve("WSAStartup", WSAStartup);
  resolve("WSACleanup", WSACleanup);
  resolve("WSAGetLastError", WSAGetLastError);
  resolve("WSAIoctl", WSAIoctl);
  resolve("socket", socket);
  resolve("closesocket", closesocket);
  resolve("bind", bind);
  resolve("connect", connect);
  resolve("send", send);
  resolve("sendto", sendto);
  resolve("recv", recv);
  resolve("recvfrom", recvfrom);
  resolve("select", select);
  resolve("ioctlsocket", ioctlsocket);
  resolve("inet_addr", inet_addr);
  resolve("inet_ntoa", inet_ntoa);
  resolve("ntohl", ntohl);
  resolve("ntohs", ntohs);
  resolve("htons", htons);
  resolve("htonl", htonl);
  resolve("getsockname", getsockname);
  resolve("gethostname", gethostname);
  resolve("gethostbyname", gethostbyname);
  resolve("gethostbyaddr", gethostbyaddr);
  resolve("setsockopt", setsockopt);
  resolve("getsockopt", getsockopt);
  resolve("shutdown", shutdown);
  WSADATA data;
  const int result = WSAStartup(0x0002, &data);
  if (result != 0) throw WinSockException("IpLibrary::IpLibrary() WSAStartup failed", result, "IpLibrary");
  ++startups;
}
