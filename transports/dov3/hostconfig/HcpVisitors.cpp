#include "transports/dov3/hostconfig/HcpVisitors.h"

#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/hostconfig/HcpProtocols.h"

void HcpVisitor::doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol&) {}
void HcpVisitor::doAtHcpConfigurationProtocol(HcpConfigurationProtocol&) {}
void HcpVisitor::doAtHcpDiscoveryClient(HcpDiscoveryClient&) {}

HcpVisitor* asHcpVisitor(Visitor& visitor) { return dynamic_cast<HcpVisitor*>(&visitor); }

void HcpQueryVisitor::doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol& protocol) { setErrorCode(protocol.sendQuery()); }

void HcpSetAddressVisitor::doAtHcpConfigurationProtocol(HcpConfigurationProtocol& protocol) {
  setErrorCode(protocol.setAddress(request));
}

void HcpDatagramVisitor::doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol& protocol) {
  record.setSubnetAddress(subnetAddress);
  record.setSubnetMask(subnetMask);
  // Only an answer that names a device goes on: anything else on the port
  // (a query of another host, a stray datagram) would be a device without
  // identity.
  if (!protocol.readAnswer(datagram, record) || record.getMacAddress().empty()) return;
  if (LinkedComponent* owner = protocol.getPeer(0)) owner->doAccept(*this);
}

void HcpDatagramVisitor::doAtHcpConfigurationProtocol(HcpConfigurationProtocol& protocol) {
  protocol.checkReply(datagram);
}

void HcpDatagramVisitor::doAtHcpDiscoveryClient(HcpDiscoveryClient& client) { client.addRecord(record); }
