#include "transports/iplib/Socket.h"

#include "transports/iplib/IpLibrary.h"
#include "transports/iplib/WinSockException.h"

Socket::Socket(int type, int protocol) {
  handle = IpLibrary::getInstance().socket(AF_INET, type, protocol);
  if (handle == INVALID_SOCKET) throwError();
}

Socket::~Socket() { close(); }

void Socket::throwError() {
  if (isClosed()) return;
  THROW_WINSOCK("Socket", IpLibrary::getInstance().WSAGetLastError());
}

void Socket::connect(const SocketAddress& address) {
  if (IpLibrary::getInstance().connect(handle, address.get(), SocketAddress::size()) == SOCKET_ERROR) throwError();
}

void Socket::connectWithin(const SocketAddress& address, DWORD milliseconds) {
  IpLibrary& ip = IpLibrary::getInstance();
  setNonBlocking(true);
  if (ip.connect(handle, address.get(), SocketAddress::size()) == SOCKET_ERROR) {
    const int error = ip.WSAGetLastError();
    if (error != WSAEWOULDBLOCK) {
      if (isClosed()) THROW_WINSOCK("Socket", WSAEINTR);
      THROW_WINSOCK("Socket", error);
    }
    // Under way: writable once connected, in the exception set when it
    // failed. A close by another thread ends the wait.
    const SOCKET socket = handle;
    FD_SET writable, failed;
    winsock::fdZero(writable);
    winsock::fdZero(failed);
    winsock::fdSet(socket, writable);
    winsock::fdSet(socket, failed);
    const TIMEVAL limit{static_cast<LONG>(milliseconds / 1000), static_cast<LONG>(milliseconds % 1000 * 1000)};
    const int ready = ip.select(0, nullptr, &writable, &failed, &limit);
    if (isClosed()) THROW_WINSOCK("Socket", WSAEINTR);
    if (ready == SOCKET_ERROR) throwError();
    if (ready == 0) THROW_WINSOCK("Socket", WSAETIMEDOUT);
    if (winsock::fdIsSet(socket, failed)) {
      int reason = 0;
      int size = sizeof reason;
      if (ip.getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&reason), &size) == SOCKET_ERROR)
        throwError();
      THROW_WINSOCK("Socket", reason != 0 ? reason : WSAECONNREFUSED);
    }
  }
  setNonBlocking(false);
}

void Socket::bind(const SocketAddress& address) {
  if (IpLibrary::getInstance().bind(handle, address.get(), SocketAddress::size()) == SOCKET_ERROR) throwError();
}

DWORD Socket::send(Data& data) {
  const int sent = IpLibrary::getInstance().send(handle, reinterpret_cast<const char*>(data.getBuffer()), data.size(), 0);
  if (sent == SOCKET_ERROR) {
    throwError();
    return 0;
  }
  data.setTransferred(sent);
  data.setErrorCode(0);
  return 0;
}

DWORD Socket::sendTo(Data& data, const SocketAddress& address) {
  const int sent = IpLibrary::getInstance().sendto(handle, reinterpret_cast<const char*>(data.getBuffer()), data.size(),
                                                   0, address.get(), SocketAddress::size());
  if (sent == SOCKET_ERROR) {
    throwError();
    return 0;
  }
  data.setTransferred(sent);
  data.setErrorCode(0);
  return 0;
}

void Socket::setNonBlocking(bool on) {
  ULONG flag = on ? 1 : 0;
  if (IpLibrary::getInstance().ioctlsocket(handle, FIONBIO, &flag) == SOCKET_ERROR) throwError();
}

void Socket::setBroadcast(bool on) {
  BOOL flag = on ? 1 : 0;
  if (IpLibrary::getInstance().setsockopt(handle, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&flag),
                                          sizeof flag) == SOCKET_ERROR)
    throwError();
}

void Socket::close() {
  closed = true;
  const SOCKET old = handle.exchange(INVALID_SOCKET);
  if (old != INVALID_SOCKET) IpLibrary::getInstance().closesocket(old);
}

std::unique_ptr<Data> Socket::receive() { return nullptr; }

std::unique_ptr<Data> Socket::receiveFrom(SocketAddress&) { return nullptr; }

USHORT Socket::getLocalPort() { return 0; }

ULONG Socket::getLocalAddress() { return 0; }

void Socket::shutdown(int how) {
  if (IpLibrary::getInstance().shutdown(handle, how) == SOCKET_ERROR) throwError();
}

SocketAddress Socket::localName() {
  SocketAddress address;
  int length = SocketAddress::size();
  if (IpLibrary::getInstance().getsockname(handle, address.get(), &length) == SOCKET_ERROR) throwError();
  return address;
}

TcpSocket::TcpSocket() : Socket(SOCK_STREAM, IPPROTO_TCP) {}

std::unique_ptr<Data> TcpSocket::receive() {
  unsigned char buffer[kReceiveSize];
  const int got = IpLibrary::getInstance().recv(handle, reinterpret_cast<char*>(buffer), kReceiveSize, 0);
  if (got == 0 || got == SOCKET_ERROR) {
    if (isClosed()) return nullptr;
    if (got == 0) THROW_WINSOCK("Socket", 0);
    throwError();
    return nullptr;
  }
  return std::make_unique<Data>(buffer, got);
}

USHORT TcpSocket::getLocalPort() { return localName().getPort(); }

UdpSocket::UdpSocket() : Socket(SOCK_DGRAM, IPPROTO_UDP) {}

std::unique_ptr<Data> UdpSocket::receive() {
  unsigned char buffer[kReceiveSize];
  const int got = IpLibrary::getInstance().recv(handle, reinterpret_cast<char*>(buffer), kReceiveSize, 0);
  if (got == SOCKET_ERROR) {
    throwError();
    return nullptr;
  }
  return std::make_unique<Data>(buffer, got);
}

std::unique_ptr<Data> UdpSocket::receiveFrom(SocketAddress& source) {
  unsigned char buffer[kReceiveSize];
  int length = SocketAddress::size();
  const int got = IpLibrary::getInstance().recvfrom(handle, reinterpret_cast<char*>(buffer), kReceiveSize, 0,
                                                    source.get(), &length);
  if (got == SOCKET_ERROR) {
    throwError();
    return nullptr;
  }
  return std::make_unique<Data>(buffer, got);
}

USHORT UdpSocket::getLocalPort() { return localName().getPort(); }

ULONG UdpSocket::getLocalAddress() { return localName().getAddress(); }
