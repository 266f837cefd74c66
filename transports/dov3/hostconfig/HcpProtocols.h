// The two kinds of host-configuration channel, each a protocol component
// over an HcpUdpAdapter (link 0 the channel's owner, link 1 the adapter):
// "discovery" sends the query and turns each answer into a record for its
// owner; "configuration" sends one HCP1 set-address datagram at a time and
// waits for the device's reply.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

#include <mutex>

class HcpDiscoveryProtocol : public LinkedComponent {
 public:
  // The write's result (0, or the Winsock code).
  DWORD sendQuery();
  // The answer reader over a datagram (see HcpMessages.h).
  bool readAnswer(const Data& datagram, HcpDeviceRecord& record);
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};

class HcpConfigurationProtocol : public LinkedComponent {
 public:
  // 0, 1325 or 1117 from the device's reply; 1460 when none came within
  // replyWait; 87 for a request without a MAC; the Winsock code when the
  // datagram could not be sent. One request at a time.
  DWORD setAddress(const HcpDeviceRecord& request);
  // A datagram from below: ends the pending request when it is its reply.
  void checkReply(const Data& datagram);
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  DWORD replyWait = 4000;

 private:
  std::mutex requestLock;  // one request at a time
  std::mutex pendingLock;  // the pending record, shared with the receiving thread
  HcpDeviceRecord pending;
  bool waiting = false;
  Event replied{true, false};
};
