// Carries one reply to a device information request up a network's
// "discovery" connection, with the network it was asked on. At the DOV3
// layer it reads the answering channel from the reply (the device's MAC
// and IPv4 address, its channel and port id) and rewrites the reply's
// payload as the device's cache packet; at the discoverer, the owner of the
// connection, it makes the device's property text (its handle, its USB ids
// from the cache) and files it there. The source address of the datagram
// is not used: the reply names the device's own address.
//
// A reply too short for its device information, or with 5 payload bytes or
// fewer, goes no further and names no device.
#pragma once

#include "export/Common/Data.h"
#include "transports/dov3/core/Dov3Visitor.h"

#include <memory>
#include <string>

class Dov3DiscoveryInfoVisitor : public Dov3Visitor {
 public:
  Dov3DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG networkAddress, ULONG mask,
                           ULONG destinationAddress, USHORT destinationPort);

  void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDov3Discoverer(LinkedComponent& component, LinkedComponent* from) override;

  Data& getDatagram() { return *datagram; }
  ULONG getNetworkAddress() const { return subnet; }
  ULONG getMask() const { return mask; }
  ULONG getDestinationAddress() const { return broadcast; }
  USHORT getDestinationPort() const { return destinationPort; }

 private:
  // The device's property text, in the order the discoverer's records keep.
  std::string deviceText(DWORD handle, WORD vid, WORD pid) const;

  std::unique_ptr<Data> datagram;
  ULONG subnet;
  ULONG mask;
  ULONG broadcast;
  USHORT destinationPort;
  // Read from the reply at the DOV3 layer.
  bool read = false;
  unsigned char uniqueId[8] = {};
  int port = 0;
  ULONG address = 0;
  DWORD channelId = 0;
  DWORD portId = 0;
  std::string device;
  std::string nickname;
};
