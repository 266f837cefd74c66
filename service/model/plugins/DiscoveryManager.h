// Runs a discovery on one transport and turns every device the transport
// reports into a stored device record: the reported property text becomes a
// device object of its kind (through the device factories), which updates
// its record and is dropped again. The service core calls discover for its
// discovery, enumeration and transport loading, and discoverSpecific to find
// one known device again.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/Observer.h"

#include <string>

class DiscoveryManager : public Observer {
 public:
  static DiscoveryManager* getInstance();
  static void destroyInstance();

  DiscoveryManager();
  ~DiscoveryManager() override;

  // The discoverer's result.
  [[nodiscard]] DWORD discover(std::string transportName, std::string parameters);
  // The property reader's error when the text names no transport, else the
  // discoverer's result.
  [[nodiscard]] DWORD discoverSpecific(std::string transportString);

  using Observer::doUpdate;
  // A device found by the discoverer, on the thread that runs the discovery.
  void doUpdate(const std::string& propertyText) override;
};
