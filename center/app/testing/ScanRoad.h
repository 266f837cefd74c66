// The center's scan road for the end-to-end tests of a page or panel in a
// window of the test's own: the simulated all-in-one on USB as the scan
// device, the real scan core behind the framework's tasks, the task
// dialogs' double answering. Header only: a test that includes it links the
// scan rig's and the center's testing libraries.
#pragma once

#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "center/app/testing/UserLocale.h"
#include "platform/base/base.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

namespace center::app::testing {

// `picture` is the default glass page under `area`, scanned in colour at
// `dpi`: close on the whole, few of its pixels far off.
inline void expectGlassUnder(const scan::testing::Picture& picture, const AIO_SCAN_AREA& area, int dpi) {
  const scan::testing::Difference difference = scan::testing::compare(
      picture,
      scan::testing::glassView(*sim::Glass::defaultPage(), area.left, area.top, area.width, area.height, dpi, dpi,
                               SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

// The rig started as the scan device, message boxes answered OK, the
// center's resources loaded, the user's units inches.
class ScanRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig.start(), "");
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NO_FATAL_FAILURE(setUserLocale("00000409"));
    GetDevModeHolder().SetScanDeviceName(rig.deviceName().c_str());
  }
  void TearDown() override { GetDevModeHolder().SetScanDeviceName(""); }

  center::testing::CenterResources resources_;
  scan::testing::ScanRig rig{scan::testing::Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
};

}  // namespace center::app::testing
