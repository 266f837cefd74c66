/*
 * Builds a channel for one request, sends a visitor carrying the record through it, and takes the
 * channel down again. The outcome is read from the visitor.
 */
#include "transports/dov3/hostconfig/HcpConfigurationClient.h"

#include "platform/net/net.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/hostconfig/HcpConnectionFactories.h"
#include "transports/dov3/hostconfig/HcpMessages.h"
#include "transports/dov3/hostconfig/HcpProtocols.h"
#include "transports/dov3/hostconfig/HcpVisitors.h"

DWORD HcpConfigurationClient::setAddress(const HcpDeviceRecord& record, USHORT localPort) {
  std::string text;
  setLongProperty(text, PropertyKey::LocalIpPort, localPort);
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(record.getSubnetAddress() | ~record.getSubnetMask()));
  setLongProperty(text, PropertyKey::IpPort, platform::net::fixedPort(hcp::kSetAddressPort));
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(record.getSubnetMask()));
  HcpChannelFactory& factory = hcpConfigurationConnectionFactory();
  LinkedComponent* channel = factory.doMake(this, text);
  if (!channel) return ERROR_GEN_FAILURE;
  // The cast holds because the configuration factory makes just this protocol type.
  static_cast<HcpConfigurationProtocol*>(channel)->replyWait = replyWait;
  HcpSetAddressVisitor visitor(record);
  channel->doAccept(visitor);
  // Deletes both the protocol and its UDP adapter; the visitor outlives them.
  factory.doUnMake(channel);
  return visitor.getErrorCode();
}
