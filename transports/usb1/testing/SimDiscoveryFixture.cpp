/*
 * Gives discoverer tests simulated devices to plug in and a sorted view of what the manager
 * reported about them.
 */
#include "transports/usb1/testing/SimDiscoveryFixture.h"

#include "transports/usb1/discovery/Usb1DiscovererManager.h"

#include <algorithm>

namespace usb1_testing {

void SimDiscoveryFixture::TearDown() {
  devices.clear();
  DiscoveryFixture::TearDown();
}

void SimDiscoveryFixture::watchManager() {
  manager = Usb1DiscovererManager::getInstance();
  observer.attachTo(manager);
}

sim::SimDevice& SimDiscoveryFixture::plug(const sim::Config& config) {
  // The vector holds pointers, so references returned earlier stay valid as it grows.
  devices.push_back(std::make_unique<sim::SimDevice>(config));
  // EXPECT is used because ASSERT needs a function that returns void.
  EXPECT_EQ(devices.back()->plugIn(), 0u);
  return *devices.back();
}

std::vector<UsbDevice> SimDiscoveryFixture::reported(const std::string& kind) {
  std::vector<UsbDevice> found;
  for (const UsbDevice& device : observer.devices())
    if (device.getDevice() == kind) found.push_back(device);
  return byHandle(std::move(found));
}

std::vector<UsbDevice> SimDiscoveryFixture::byHandle(std::vector<UsbDevice> found) {
  // Sorting frees tests from the order in which reports arrive.
  std::sort(found.begin(), found.end(),
            [](const UsbDevice& a, const UsbDevice& b) { return a.getHandle() < b.getHandle(); });
  return found;
}

}  // namespace usb1_testing
