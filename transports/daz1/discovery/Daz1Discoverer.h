// Finds DAZ1 devices: broadcasts a Discover frame to every local subnet and
// to the subnets named in the "Search" setting, collects the Replies that
// the discovery connections bring up, sorts them into configured devices
// (an address in their subnet) and unconfigured ones, lets the configurer
// give the unconfigured ones on link-local and 192.168 subnets an address,
// names each configured device's port and tells its observers (the core's
// discovery manager, a configurer waiting for a device) every device's
// property text.
//
// Runs are serialised (runLock): each empties the device maps, and a
// specific one keeps only its device, so a run beside another would take
// away what the other found. A configuration inside a full run finds its
// device again within that run.
//
// Threads: runs on the caller's thread; Replies arrive on the discovery
// adapters' receiving threads during a run's pauses. The device maps are
// guarded by mapsLock; the targets by targetsLock; neither is held while
// observers are told or connections are made. Lock order: runLock, then
// targetsLock or mapsLock.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/plugins/Discoverer.h"
#include "transports/daz1/core/Daz1DeviceSink.h"
#include "transports/iplib/DeviceHandleTable.h"

#include <map>
#include <mutex>
#include <string>

class Daz1Discoverer : public Discoverer, public LinkedComponent, public Daz1DeviceSink {
 public:
  static constexpr const char* kDefaultSearch = "<LocalSubnet>1</LocalSubnet><RemoteSubnets></RemoteSubnets>";

  // The process's discoverer, made on first use.
  static Daz1Discoverer* getInstance();
  static void destroyInstance();

  Daz1Discoverer();
  ~Daz1Discoverer() override;

  // Each waits for a run of another thread to end.
  DWORD doDiscover(const std::string& parameters) override;
  DWORD doDiscoverSpecific(const std::string& transportString) override;
  // The specific run of a configuration made by the full run under way on
  // this thread (which holds the run lock).
  void discoverSpecificWithinRun(const std::string& transportString);
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
  bool acceptsDeviceKind(const std::string& kind) override;

  // The linked-component face: discovery connections report here.
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
  void addDiscoveredDevice(const Daz1DiscoveredDevice& device) override;
  // Files one device's property text.
  void addDevice(const std::string& deviceText);

  // The pause after each target's Discover and the wait for late Replies.
  DWORD targetPause = 1000;
  DWORD answerWait = 2000;

 private:
  void getDiscoveryParameters();
  void probe();
  void filter(const std::string& transportString);
  void notifyObservers();

  DeviceHandleTable handles;
  std::mutex runLock;
  std::mutex targetsLock;
  std::map<ULONG, std::string> targets;  // by broadcast address; only grows
  std::mutex mapsLock;
  std::map<std::string, std::string> configured;
  std::map<std::string, std::string> unconfigured;
  Event pause{true, false};
};
