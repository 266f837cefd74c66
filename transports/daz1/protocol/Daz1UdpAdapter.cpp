#include "transports/daz1/protocol/Daz1UdpAdapter.h"

#include "export/Common/Win32Exception.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Visitor.h"

Daz1UdpAdapter::Daz1UdpAdapter(ULONG address, USHORT port) {
  try {
    socket = std::make_unique<UdpSocket>();
    socket->setBroadcast(true);
    socket->bind(SocketAddress(0UL, 0));
    socket->connect(SocketAddress(address, port));
    localPort = socket->getLocalPort();
    localAddress = socket->getLocalAddress();
  } catch (const Exception& e) {
    THROW_WIN32("Socket failure", e.getCode());
  }
  running = true;
  thread = std::thread([this] { receiver(); });
}

Daz1UdpAdapter::~Daz1UdpAdapter() {
  running = false;
  socket->close();
  thread.join();
}

void Daz1UdpAdapter::receiver() {
  while (running) {
    try {
      std::unique_ptr<Data> datagram = socket->receive();
      if (!datagram) break;  // closed here
      if (running)
        if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*datagram);
    } catch (const Exception& e) {
      // 10054 is the echo of an earlier datagram that the device's host
      // refused; the device may answer the next one.
      if (e.getCode() != WSAECONNRESET) running = false;
    }
  }
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1UdpAdapter::receiver() terminating receive thread");
}

void Daz1UdpAdapter::doWrite(Data& data) {
  try {
    socket->send(data);
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Daz1UdpAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
