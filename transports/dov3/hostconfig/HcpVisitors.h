// The visitors of the host-configuration channels. Each is made for one
// visit; the channel's components call the operation of their own class.
#pragma once

#include "export/Common/Data.h"
#include "service/model/frame/Visitor.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

class HcpDiscoveryProtocol;
class HcpConfigurationProtocol;
class HcpDiscoveryClient;

class HcpVisitor : public Visitor {
 public:
  virtual void doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol& protocol);
  virtual void doAtHcpConfigurationProtocol(HcpConfigurationProtocol& protocol);
  virtual void doAtHcpDiscoveryClient(HcpDiscoveryClient& client);
};

// The HCP visitor behind a visitor, or null.
HcpVisitor* asHcpVisitor(Visitor& visitor);

// Sends the query on a discovery channel; the result is the write's.
class HcpQueryVisitor : public HcpVisitor {
 public:
  void doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol& protocol) override;
};

// Runs one set-address exchange on a configuration channel.
class HcpSetAddressVisitor : public HcpVisitor {
 public:
  explicit HcpSetAddressVisitor(const HcpDeviceRecord& request) : request(request) {}
  void doAtHcpConfigurationProtocol(HcpConfigurationProtocol& protocol) override;

 private:
  HcpDeviceRecord request;
};

// One received datagram on its way up, with the network it came on. On a
// discovery channel it becomes a record handed to the channel's owner; on a
// configuration channel it is checked as a set-address reply.
class HcpDatagramVisitor : public HcpVisitor {
 public:
  HcpDatagramVisitor(const Data& datagram, ULONG subnetAddress, ULONG subnetMask)
      : datagram(datagram), subnetAddress(subnetAddress), subnetMask(subnetMask) {}
  void doAtHcpDiscoveryProtocol(HcpDiscoveryProtocol& protocol) override;
  void doAtHcpConfigurationProtocol(HcpConfigurationProtocol& protocol) override;
  void doAtHcpDiscoveryClient(HcpDiscoveryClient& client) override;

 private:
  const Data& datagram;
  ULONG subnetAddress;
  ULONG subnetMask;
  HcpDeviceRecord record;
};
