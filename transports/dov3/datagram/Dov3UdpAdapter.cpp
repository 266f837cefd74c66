#include "transports/dov3/datagram/Dov3UdpAdapter.h"

#include "export/Common/Win32Exception.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"

Dov3UdpAdapter::Dov3UdpAdapter(ULONG address, USHORT port) {
  try {
    const SocketAddress device(address, port);
    socket = std::make_unique<UdpSocket>();
    socket->setBroadcast(true);
    socket->bind(SocketAddress(0UL, 0));
    socket->connect(device);
    localPort = socket->getLocalPort();
  } catch (const Exception& e) {
    THROW_WIN32("Socket failure", e.getCode());
  }
  running = true;
  thread = std::thread([this] { receiver(); });
}

Dov3UdpAdapter::~Dov3UdpAdapter() {
  running = false;
  socket->close();
  thread.join();
}

void Dov3UdpAdapter::receiver() {
  while (running) {
    try {
      std::unique_ptr<Data> datagram = socket->receive();
      if (!datagram) break;  // closed here
      if (running)
        if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*datagram);
    } catch (const Exception& e) {
      // 10054 is the echo of an earlier datagram the device's host refused;
      // the device may answer the next one.
      if (e.getCode() != WSAECONNRESET) running = false;
    }
  }
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpAdapter::receiver() terminating receive thread");
}

void Dov3UdpAdapter::doWrite(Data& data) {
  try {
    socket->send(data);
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Dov3UdpAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
