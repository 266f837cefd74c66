// The fixture of the discoverer tests that run against simulated devices:
// plugs devices in for a test's length, watches the discoverer manager's
// reports, and unplugs everything before the discovery singletons go. A
// test's TearDown detaches the observer and drops its own objects first,
// then calls this TearDown.
#pragma once

#include "sim/SimDevice.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <memory>
#include <string>
#include <vector>

class Usb1DiscovererManager;

namespace usb1_testing {

class SimDiscoveryFixture : public DiscoveryFixture {
 protected:
  void TearDown() override;

  // Attaches the observer to the discoverer manager (made if need be).
  void watchManager();
  sim::SimDevice& plug(const sim::Config& config);
  // What the manager reported so far of `kind`, by handle.
  std::vector<UsbDevice> reported(const std::string& kind);
  static std::vector<UsbDevice> byHandle(std::vector<UsbDevice> found);

  Usb1DiscovererManager* manager = nullptr;
  RecordingObserver observer;
  std::vector<std::unique_ptr<sim::SimDevice>> devices;
};

}  // namespace usb1_testing
