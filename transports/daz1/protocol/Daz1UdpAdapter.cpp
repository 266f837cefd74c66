#include "transports/daz1/protocol/Daz1UdpAdapter.h"

#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Visitor.h"

Daz1UdpAdapter::Daz1UdpAdapter(ULONG address, USHORT port) {
  UdpChannel::Options options;
  options.connect = true;
  options.remote = SocketAddress(address, port);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*datagram);
  });
}

Daz1UdpAdapter::~Daz1UdpAdapter() {
  channel->stop();
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1UdpAdapter::receiver() terminating receive thread");
}

void Daz1UdpAdapter::doWrite(Data& data) { channel->send(data); }

void Daz1UdpAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
