// The lowest component of a print, scan or HID channel: one TCP connection
// to one channel of the device. It sends what comes down, runs one
// receiving thread that hands every read up the chain, and reports an end
// of the connection that the host did not ask for (orderly close or reset
// by the device while connected) upward as a lost connection.
//
// Opened and closed only through the counted open and close, so doOpen and
// doClose alternate. Writes come serialised by the protocol above; the
// adapter takes no lock of its own. doClose waits for the receiving thread,
// so it must not run on it.
#pragma once

#include "export/Common/Event.h"
#include "export/Common/Exception.h"
#include "service/model/LinkedComponent.h"
#include "transports/iplib/Socket.h"

#include <atomic>
#include <memory>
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
  bool isConnected() const { return connected; }
  USHORT getLocalPort() const { return localPort; }
  int handleReceiverException(const Exception& exception);

 private:
  void receive();
  void joinReceiver();

  std::string deviceAddress;
  USHORT devicePort;
  std::unique_ptr<TcpSocket> socket;
  USHORT localPort = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> connected{false};
  Event receiverExit{true, false};
  std::thread receiver;
};
