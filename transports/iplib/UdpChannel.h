// The common bottom of the network transports' datagram adapters: one UDP
// socket (broadcast allowed, bound to a local port, optionally connected to
// one remote endpoint) and the thread that receives on it for the socket's
// whole life. The adapters differ only in what they do with a datagram,
// which they give as the receiver.
//
// Threads: the receiver runs on the channel's own thread; stop() (also the
// destructor) closes the socket, which ends a pending receive, and joins
// that thread, so no receiver call is in flight once it returns. stop() must
// not be called from the receiver itself.
#pragma once

#include "export/Common/Data.h"
#include "transports/iplib/Socket.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class UdpChannel {
 public:
  // One datagram (never null) and its source.
  using Receiver = std::function<void(std::unique_ptr<Data> datagram, const SocketAddress& source)>;

  struct Options {
    USHORT localPort = 0;  // 0: the system picks one
    bool connect = false;  // receive from `remote` only and send with send()
    SocketAddress remote;  // where doWrite sends
  };

  // Makes, binds (and connects) the socket. Throws Win32Exception "Socket
  // failure" with the Winsock code when a socket call fails (a local port in
  // use: 10048).
  explicit UdpChannel(const Options& options);
  ~UdpChannel();
  UdpChannel(const UdpChannel&) = delete;
  UdpChannel& operator=(const UdpChannel&) = delete;

  // Starts the receiving thread; called once. A receive error ends the
  // thread, except 10054: on Windows that is the echo of an earlier datagram
  // that the remote host refused, and the remote may answer the next one.
  void start(Receiver receiver);
  // Idempotent.
  void stop();
  bool isRunning() const { return running.load(); }

  // Sends to the remote endpoint: result 0 and the count in the data, or
  // the Winsock code as the data's result (never throws).
  void send(Data& data);
  USHORT getLocalPort() const { return localPort; }
  ULONG getLocalAddress() const { return localAddress; }

 private:
  void receive();

  const Options options;
  std::unique_ptr<UdpSocket> socket;
  USHORT localPort = 0;
  ULONG localAddress = 0;
  Receiver receiver;
  std::atomic<bool> running{false};
  std::thread thread;
};
