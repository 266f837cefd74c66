// The lowest component of a print, scan or HID channel: one TCP connection
// to one channel of the device. It sends what comes down, runs one
// receiving thread that hands every read up the chain, and reports an end
// of the connection that the host did not ask for (orderly close or reset
// by the device while connected) upward as a lost connection.
//
// Opened and closed only through the counted open and close, so doOpen and
// doClose alternate. The connect of an open can be interrupted from another
// thread (a close of the session while its recovery reopens the channel):
// it ends at once, and later opens fail at once until resumed.
//
// Writes come serialised by the protocol above. The socket lock guards the
// socket's replacement against the interrupt and the abort, which close it
// from other threads; no call waits under it. doClose waits for the
// receiving thread, so it must not run on it.
#pragma once

#include "export/Common/Event.h"
#include "export/Common/Exception.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/Socket.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Dov3TcpAdapter : public LinkedComponent {
 public:
  // Address: dotted, or one decimal 32-bit number. No network activity.
  Dov3TcpAdapter(const std::string& deviceAddress, USHORT devicePort);
  ~Dov3TcpAdapter() override;

  // 0 once connected with the receiving thread running; else the Winsock
  // code.
  DWORD doOpen() override;
  // 0, or the Winsock code of a failing socket call; the receiving thread
  // has ended either way.
  DWORD doClose() override;
  // Result 0 or the Winsock code (WSAENOTCONN while closed), and the count
  // sent, in the data.
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  void setConnected(bool connected);
  // Closes the socket now, without the protocol's request lock: a send
  // blocked on it returns with what went, the receiving thread ends without
  // reporting a loss (the caller reports it), and doClose still follows.
  // Only the protocol's silence monitor calls it, which doOpen and doClose
  // join before they change the socket.
  void abortConnection();
  // Ends a connect under way and fails the opens that follow (WSAEINTR),
  // until interrupted again with false.
  void interrupt(bool on);
  bool isConnected() const { return connected; }
  USHORT getLocalPort() const { return localPort; }
  int handleReceiverException(const Exception& exception);

  // How long a connect may take (the system's own limit); tests shorten it.
  DWORD connectTimeout = 21000;

 private:
  void receive();
  void joinReceiver();

  std::string deviceAddress;
  USHORT devicePort;
  std::mutex socketLock;
  std::unique_ptr<TcpSocket> socket;
  bool interrupted = false;
  USHORT localPort = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> connected{false};
  Event receiverExit{true, false};
  std::thread receiver;
};
