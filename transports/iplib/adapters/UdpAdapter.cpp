/*
 * Passes each datagram from the connected UdpChannel to the upper peer, or drops it when there is
 * none, and sends written data through the same channel.
 */
#include "transports/iplib/adapters/UdpAdapter.h"

UdpAdapter::UdpAdapter(ULONG address, USHORT port) {
  UdpChannel::Options options;
  options.connect = true;
  options.remote = SocketAddress(address, port);
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*datagram);
  });
}

UdpAdapter::~UdpAdapter() { stopReceiving(); }

void UdpAdapter::doWrite(Data& data) { channel->send(data); }
