// Socket wrappers over the Winsock functions of IpLibrary. A call that
// fails throws WinSockException ("Socket", the thread's Winsock error),
// except once the socket was closed locally: then the failure is the
// expected end of a blocked call, and receive answers nothing instead. That
// is how another thread stops a receiving thread: close, then join.
#pragma once

#include "export/Common/Data.h"
#include "platform/net/net.h"
#include "transports/iplib/SocketAddress.h"

#include <atomic>
#include <memory>

class Socket {
 public:
  virtual ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  virtual void connect(const SocketAddress& address);
  // A connect that another thread can end at once by closing the socket
  // (it then throws WSAEINTR), and that gives up after `milliseconds`
  // (WSAETIMEDOUT). The socket blocks again afterwards.
  void connectWithin(const SocketAddress& address, DWORD milliseconds);
  // Sends the data's bytes; records the count sent and result 0 in it, and
  // answers 0 (a failure throws).
  virtual DWORD send(Data& data);
  virtual DWORD sendTo(Data& data, const SocketAddress& address);
  virtual void bind(const SocketAddress& address);
  virtual void setNonBlocking(bool on);
  virtual void setBroadcast(bool on);
  // Marks the socket closed and closes the handle; safe to call again.
  virtual void close();
  // One read of at most kReceiveSize bytes; null once closed locally.
  virtual std::unique_ptr<Data> receive();
  virtual std::unique_ptr<Data> receiveFrom(SocketAddress& source);
  // Throws WinSockException with the last Winsock error unless closed.
  virtual void throwError();
  virtual SOCKET getHandle() const { return handle; }
  virtual USHORT getLocalPort();
  virtual ULONG getLocalAddress();
  virtual void shutdown(int how);

  static constexpr int kReceiveSize = 4096;

 protected:
  Socket(int type, int protocol);
  bool isClosed() const { return closed.load(); }
  // getsockname of the handle.
  SocketAddress localName();

  std::atomic<SOCKET> handle{INVALID_SOCKET};
  std::atomic<bool> closed{false};
};

class TcpSocket : public Socket {
 public:
  TcpSocket();
  // A result of 0 (the peer closed) throws with the last error, which is 0:
  // the adapter's sign of an orderly close by the device.
  std::unique_ptr<Data> receive() override;
  USHORT getLocalPort() override;
};

class UdpSocket : public Socket {
 public:
  UdpSocket();
  // An empty datagram gives an empty Data.
  std::unique_ptr<Data> receive() override;
  std::unique_ptr<Data> receiveFrom(SocketAddress& source) override;
  USHORT getLocalPort() override;
  ULONG getLocalAddress() override;
};
