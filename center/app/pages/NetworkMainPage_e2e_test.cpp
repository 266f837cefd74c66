// End to end: a network device found on DOV3 in a private network; the
// right-side sheet shows page 15, whose two texts come from the query task
// through the real scan core and the communication system from the
// simulated device: the same texts the scan core tells of the device.
#include "center/app/pages/NetworkMainPage.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/app/shell/testing/SheetsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanCoreLibrary;
using scan::testing::ScanRig;

// What the scan core itself answers of the device for `type`.
std::string scanCoreText(int type) {
  ScanCoreLibrary library;
  if (!library.loaded()) return "(no scan core)";
  ScanCoreLibrary::Core core(library);
  if (!core) return "(no scan core)";
  int asked = type;
  std::vector<char> buffer(512, '\0');
  int size = static_cast<int>(buffer.size());
  if (core->GetNetworkDeviceInfo(&asked, buffer.data(), &size) != 0) return "(no answer)";
  return buffer.data();
}

TEST(NetworkMainPageRoadTest, ANetworkDevicesAddressAndNameShowOnPageFifteen) {
  ScanRig rig{Road::Dov3};
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  const std::string address = scanCoreText(0), name = scanCoreText(1);
  ASSERT_NE(address.find('.'), std::string::npos) << address;
  ASSERT_FALSE(name.empty());

  AIO_SCAN_DEVICE_INFO device{};
  device.bNetwork = 1;
  std::strncpy(device.szDisplayName, rig.deviceName().c_str(), sizeof device.szDisplayName - 1);
  auto run = std::make_unique<center::testing::SheetsHostRun>([device] { GetDevModeHolder().SetScanDeviceInfo(device); });
  ASSERT_TRUE(run->ready());
  RightSidePropSheet& sheet = run->host().m_rightSheet;
  ASSERT_NE(run->ask<int>([&] { return sheet.ShowPage(RightSidePropSheet::kNetworkMainPage); }), 0);
  const HWND page = sheet.m_networkMainPage.m_hWnd;
  ASSERT_NE(page, nullptr);
  UiDriver ui;
  EXPECT_EQ(ui.text(::GetDlgItem(page, NetworkMainPage::kDeviceText1)), address);
  EXPECT_EQ(ui.text(::GetDlgItem(page, NetworkMainPage::kDeviceText2)), name);
  EXPECT_EQ(platform::user::testing::galleryPicture(run->window(), "center-network-main-page-on-the-network"),
            std::vector<std::string>{});
  run.reset();
  GetDevModeHolder().SetScanDeviceInfo({});
}

}  // namespace
