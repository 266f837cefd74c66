#include "transports/dov3/hostconfig/HcpUdpAdapter.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/hostconfig/HcpVisitors.h"

namespace {

ULONG longOf(const std::string& text, const std::string& key) {
  LONG value = 0;
  return getLongProperty(text, key, value) == 0 ? static_cast<ULONG>(value) : 0;
}

}  // namespace

HcpUdpAdapter::HcpUdpAdapter(const std::string& propertyText) {
  const ULONG address = longOf(propertyText, PropertyKey::IpAddress);
  subnetMask = longOf(propertyText, PropertyKey::IpMask);
  subnetAddress = address & subnetMask;
  UdpChannel::Options options;
  options.localPort = static_cast<USHORT>(longOf(propertyText, PropertyKey::LocalIpPort));
  options.remote = SocketAddress(address, static_cast<USHORT>(longOf(propertyText, PropertyKey::IpPort)));
  channel = std::make_unique<UdpChannel>(options);
  channel->start([this](std::unique_ptr<Data> datagram, const SocketAddress&) {
    if (datagram->size() <= 0) return;
    HcpDatagramVisitor visitor(*datagram, subnetAddress, subnetMask);
    visitor.setTarget(this);
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
  });
}

HcpUdpAdapter::~HcpUdpAdapter() { channel->stop(); }

void HcpUdpAdapter::doWrite(Data& data) { channel->send(data); }
