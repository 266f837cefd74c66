/*
 * Runs one UDP socket with its own receiving thread. The constructor prepares the socket, start()
 * launches the loop in receive(), and stop() ends that loop through the running flag and the
 * close.
 */
#include "transports/iplib/UdpChannel.h"

#include "export/Common/Win32Exception.h"

UdpChannel::UdpChannel(const Options& options) : options(options) {
  try {
    socket = std::make_unique<UdpSocket>();
    socket->setBroadcast(true);
    socket->bind(SocketAddress(0UL, options.localPort));
    if (options.connect) socket->connect(options.remote);
    // Read after the connect, when the system has chosen the local address for the route.
    localPort = socket->getLocalPort();
    localAddress = socket->getLocalAddress();
  } catch (const Exception& e) {
    THROW_WIN32("Socket failure", e.getCode());
  }
}

UdpChannel::~UdpChannel() { stop(); }

void UdpChannel::start(Receiver handler) {
  receiver = std::move(handler);
  running = true;
  thread = std::thread([this] { receive(); });
}

void UdpChannel::stop() {
  running = false;
  // Closed before the join: the loop may be blocked in a receive, and the join would wait for it.
  socket->close();
  if (thread.joinable()) thread.join();
}

void UdpChannel::receive() {
  while (running) {
    try {
      SocketAddress source;
      std::unique_ptr<Data> datagram = options.connect ? socket->receive() : socket->receiveFrom(source);
      if (!datagram) break;  // closed here
      if (options.connect) source = options.remote;
      // Asked again, as stop() may have come while the receive was returning.
      if (running) receiver(std::move(datagram), source);
    } catch (const Exception& e) {
      if (e.getCode() != WSAECONNRESET) running = false;
    }
  }
}

void UdpChannel::send(Data& data) {
  try {
    if (options.connect) socket->send(data);
    else socket->sendTo(data, options.remote);
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}
