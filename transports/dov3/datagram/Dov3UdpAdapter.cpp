#include "transports/dov3/datagram/Dov3UdpAdapter.h"

#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"

Dov3UdpAdapter::Dov3UdpAdapter(ULONG address, USHORT port) {
  UdpChannel::Options options;
  options.connect = true;
  options.remote = SocketAddress(address, port);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*datagram);
  });
}

Dov3UdpAdapter::~Dov3UdpAdapter() {
  channel->stop();
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpAdapter::receiver() terminating receive thread");
}

void Dov3UdpAdapter::doWrite(Data& data) { channel->send(data); }

void Dov3UdpAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
