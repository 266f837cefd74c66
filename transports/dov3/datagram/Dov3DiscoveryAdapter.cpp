#include "transports/dov3/datagram/Dov3DiscoveryAdapter.h"

#include "export/Common/Win32Exception.h"
#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

Dov3DiscoveryAdapter::Dov3DiscoveryAdapter(const IpEndpoint& network)
    : destinationAddress(network.address),
      destinationPort(network.port),
      mask(network.mask),
      networkAddress(network.address & network.mask) {
  try {
    socket = std::make_unique<UdpSocket>();
    socket->setBroadcast(true);
    socket->bind(SocketAddress(0UL, 0));
  } catch (const Exception& e) {
    THROW_WIN32("Socket failure", e.getCode());
  }
  running = true;
  thread = std::thread([this] { receiver(); });
}

Dov3DiscoveryAdapter::~Dov3DiscoveryAdapter() {
  running = false;
  socket->close();
  thread.join();
}

void Dov3DiscoveryAdapter::receiver() {
  while (running) {
    try {
      SocketAddress source;
      std::unique_ptr<Data> datagram = socket->receiveFrom(source);
      if (!datagram) break;  // closed here
      // The device's own address is read from the reply, not its source.
      Dov3DiscoveryInfoVisitor visitor(std::move(datagram), networkAddress, mask, destinationAddress,
                                       destinationPort);
      visitor.setTarget(this);
      if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
    } catch (const Exception&) {
      running = false;
    }
  }
}

void Dov3DiscoveryAdapter::doWrite(Data& data) {
  try {
    socket->sendTo(data, SocketAddress(destinationAddress, destinationPort));
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Dov3DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3DiscoveryAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
