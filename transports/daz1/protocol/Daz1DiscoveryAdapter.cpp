#include "transports/daz1/protocol/Daz1DiscoveryAdapter.h"

#include "export/Common/Win32Exception.h"
#include "transports/daz1/protocol/Daz1DiscoveryInfoVisitor.h"

Daz1DiscoveryAdapter::Daz1DiscoveryAdapter(const IpEndpoint& target)
    : targetAddress(target.address), targetPort(target.port), mask(target.mask), subnet(target.address & target.mask) {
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

Daz1DiscoveryAdapter::~Daz1DiscoveryAdapter() {
  running = false;
  socket->close();
  thread.join();
}

void Daz1DiscoveryAdapter::receiver() {
  while (running) {
    try {
      SocketAddress source;
      std::unique_ptr<Data> datagram = socket->receiveFrom(source);
      if (!datagram) break;  // closed here
      // The device's own address is read from its Reply, not the source.
      Daz1DiscoveryInfoVisitor visitor(std::move(datagram), subnet, mask, targetAddress, targetPort);
      visitor.setTarget(this);
      if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
    } catch (const Exception&) {
      running = false;
    }
  }
}

void Daz1DiscoveryAdapter::doWrite(Data& data) {
  try {
    socket->sendTo(data, SocketAddress(targetAddress, targetPort));
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Daz1DiscoveryAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
