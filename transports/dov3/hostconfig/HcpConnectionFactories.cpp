#include "transports/dov3/hostconfig/HcpConnectionFactories.h"

#include "export/Common/Exception.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/hostconfig/HcpProtocols.h"
#include "transports/dov3/hostconfig/HcpUdpAdapter.h"

#include <memory>

LinkedComponent* HcpChannelFactory::doMake(LinkedComponent* owner, const std::string& propertyText) {
  std::unique_ptr<LinkedComponent> protocol;
  if (kind == Kind::Discovery) protocol = std::make_unique<HcpDiscoveryProtocol>();
  else protocol = std::make_unique<HcpConfigurationProtocol>();
  protocol->setName(kind == Kind::Discovery ? "discovery" : "configuration");
  std::unique_ptr<HcpUdpAdapter> adapter;
  try {
    adapter = std::make_unique<HcpUdpAdapter>(propertyText);
  } catch (const Exception& e) {
    if (dov3LogEnabled(8))
      dov3Log(8, "HcpChannelFactory::doMake() " + protocol->getName() + " exception=" + std::to_string(e.getCode()));
    return nullptr;
  }
  // The adapter's thread may hand a datagram up at once: the links are set
  // before anything is sent, and an early datagram finds no peer and is lost
  // as any datagram before the query would be.
  protocol->setPeer(0, owner);
  protocol->setPeer(1, adapter.get());
  adapter->setPeer(0, protocol.get());
  adapter.release();
  return protocol.release();
}

void HcpChannelFactory::doUnMake(LinkedComponent* component) {
  if (!component) return;
  delete component->getPeer(1);
  delete component;
}

HcpChannelFactory& hcpDiscoveryConnectionFactory() {
  static HcpChannelFactory factory(HcpChannelFactory::Kind::Discovery);
  return factory;
}

HcpChannelFactory& hcpConfigurationConnectionFactory() {
  static HcpChannelFactory factory(HcpChannelFactory::Kind::Configuration);
  return factory;
}
