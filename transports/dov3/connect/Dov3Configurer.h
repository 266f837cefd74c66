// Changes the IPv4 address of a DOV3 device when a client writes its
// "IpAddress": the value 157.184.0.1 switches the device to DHCP, any other
// value is set as its static address unless another node already answers
// on it. The device is found among the host-configuration answers by its
// MAC address, sent the HCP1 request, and looked for again until it answers
// as asked. Also tells whether a discovered device has a usable address.
//
// Made for one request on the caller's thread, which it blocks: a pass of
// the discovery client (its answer wait per network) before the request,
// up to 4000 ms for the device's reply, settleWait, then up to findRuns
// passes.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

#include <string>

class Dov3Configurer : public LinkedComponent {
 public:
  static constexpr ULONG kDhcpAddress = 0x9DB80001;  // 157.184.0.1

  Dov3Configurer();

  // 0; 87 (no "IpAddress"); 1227 (in use); 1168 (device not found); 1241
  // (the device came back with another address); 1325, 1117 (refused),
  // 1460 (no reply), 31 (no channel) from the request.
  DWORD setIpAddress(const std::string& propertyText);
  // (Subnet AND IpAddress) = Subnet. Throws Win32Exception 2 when
  // "IpAddress", "Subnet" or "IpMask" is missing.
  static bool isConfigured(const std::string& propertyText);
  DWORD enableDhcp(const std::string& propertyText);
  DWORD setIpAddressDevice(const std::string& propertyText, ULONG address);
  // The first answer whose MAC is the text's "Address", letter case aside
  // (devices found by their device information carry it in lower case).
  bool findDevice(const std::string& propertyText, HcpDeviceRecord& record);
  bool isAddressInUse(ULONG address);

  // The waits; tests shorten them.
  DWORD settleWait = 5000;
  int findRuns = 10;
  DWORD replyWait = 4000;
  DWORD pingFirstWait = 1000;
  DWORD pingSecondWait = 2000;

 private:
  USHORT setAddressPort;
  USHORT discoveryPort;
  Event settle{true, false};  // never signalled: the bounded pause
};

// Whether some device answers the transport's cache request at an address
// (the device information port 38184): two requests over a "cache"
// connection, then a bounded wait for anything it hands up.
class Dov3Pinger : public LinkedComponent {
 public:
  explicit Dov3Pinger(ULONG address);
  // True when something answered, and when no connection could be made (an
  // address that cannot be tested is not taken).
  bool isNodeActive();
  void doAccept(Data& data) override;
  using LinkedComponent::doAccept;

  DWORD requestPause = 200;
  DWORD answerWait = 1000;

 private:
  std::string propertyText;
  Event answered{true, false};
  Event pause{true, false};  // never signalled
};
