// The simulated all-in-one on USB as the center's device with a panel, for
// the end-to-end tests of what the center sends to the panel and reads of
// it through the real tasks and scan core. Header only: a test that
// includes it links the device monitor's and the scan rig's testing
// libraries.
#pragma once

#include "center/app/shell/DevModeHolder.h"
#include "export/Common/QmxSettings.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace center::app::testing {

inline constexpr const char* kPanelPrinter = "Sablequist R7430 Series";

// The edition's configuration, the rig started, its device the model with
// the panel, found by the monitor behind the printer kPanelPrinter and
// chosen as the scan device. A rig that cannot start here skips the test:
// call under ASSERT_NO_FATAL_FAILURE, then return where IsSkipped().
inline void startPanelDevice(scan::testing::ScanRig& rig) {
  ASSERT_TRUE(monitor_testing::installEditionConfiguration());
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0));
  ASSERT_TRUE(monitor_testing::installPrinter(kPanelPrinter, rig.deviceName(), "Sablequist R7430"));
  ASSERT_EQ(rig.rediscover(), 0u);
  GetDevModeHolder().SetScanDeviceName(rig.deviceName().c_str());
}

// The names of an application list the panel received, in its order.
inline std::vector<std::string> panelListNames(const std::vector<unsigned char>& list) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size() && list[at] != 0;) {
    const std::string name(reinterpret_cast<const char*>(&list[at]));
    names.push_back(name);
    at += name.size() + 1;
  }
  return names;
}

}  // namespace center::app::testing
