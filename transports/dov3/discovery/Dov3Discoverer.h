// Finds DOV3 devices: runs the host-configuration discovery client over the
// local subnets and the networks of the "Search" setting, turns each answer
// into one property text per device kind, files the texts as configured
// (an address in the subnet they answered on) or unconfigured, names each
// configured printer's port after its model and hands every text to the
// observers (the core's discovery manager).
//
// Threads: doDiscover and doDiscoverSpecific run on the caller's thread, one
// at a time (runLock); accept may come from a receiving thread. The device
// maps and the networks are guarded by mapsLock, which is never held while
// observers are told or the network is asked. Lock order: runLock, then
// mapsLock.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/dov3/core/Dov3DiscoveredDevices.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

#include <list>
#include <map>
#include <mutex>
#include <string>

class Dov3Discoverer : public Discoverer, public LinkedComponent, public Dov3DiscoveredDevices {
 public:
  static constexpr const char* kDefaultSearch = "<LocalSubnet>1</LocalSubnet><RemoteSubnets></RemoteSubnets>";

  static Dov3Discoverer* getInstance();
  static void destroyInstance();

  Dov3Discoverer();
  ~Dov3Discoverer() override;

  // 0, or the error number of an exception that ended the discovery.
  // Besides the networks of the "Search" setting, this run asks the
  // addresses and host names of the parameters' "Address" and the
  // networks of its "Subnets" ("address:mask", each list joined by ";"), as
  // the port monitor's discovery dialog gives them.
  DWORD doDiscover(const std::string& parameters) override;
  // 87 without "Address"; otherwise 0 (a Win32Exception is logged).
  DWORD doDiscoverSpecific(const std::string& transportString) override;
  // 0 or 122; needed is the text's length plus one.
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  // 0; 87 without "LocalSubnet"; 1359 when the setting cannot be written.
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  bool acceptsDeviceKind(const std::string& kind) override;

  // Files a device text reported by a discovery connection (MacAddress,
  // IpPort, PortId, ChannelId needed). Throws Win32Exception 2 when it has
  // no IpAddress, Subnet or IpMask.
  void accept(const std::string& deviceText) override;
  // The owner's face of the discovery connections: a visitor coming up
  // meets the discoverer (the discovery information visitor files its
  // device here).
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // The steps of a discovery, public for tests.
  void getDiscoveryParameters();
  // thisRun: "address:mask;" entries asked in this run only.
  void startDiscovery(const std::string& thisRun = {});
  // The entries that the parameters of doDiscover ask besides the search
  // setting's: one per subnet, and one per address (mask 255.255.255.255:
  // the device itself); a host name that names no address is left out.
  static std::string askedNetworks(const std::string& parameters);
  // The property texts one answer gives (none without "DefaultModelId").
  std::list<std::string> deviceTexts(const HcpDeviceRecord& result);
  void filterDiscoveryResults(const std::string& descriptor, const std::string& value);
  void notifyResults();
  std::map<ULONG, std::string> getNetworks();

 private:
  void addNetwork(ULONG broadcast, ULONG mask, const char* from);
  static void setPortName(std::string& deviceText);

  USHORT hcpPort;
  std::mutex runLock;
  std::mutex mapsLock;
  std::map<ULONG, std::string> networks;
  std::map<std::string, std::string> configured;
  std::map<std::string, std::string> unconfigured;
};
