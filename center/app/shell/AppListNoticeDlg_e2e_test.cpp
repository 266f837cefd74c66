// The application list notice against the simulated all-in-one on USB: the
// panel's kind comes from the device through the real query task and scan
// core, and the list the notice builds from the program folder's
// "QCTR_APP.INI" keeps its panel names for a panel of single-byte text and
// has none for a double-byte one.
#include "center/app/shell/AppListNoticeDlg.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/PanelDevice.h"
#include "center/app/testing/UserLocale.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/util/AppInfo.h"
#include "export/Common/QmxSettings.h"
#include "platform/registry/registry.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace app_list_notice_dlg_e2e_test {
namespace {

using scan::testing::Road;
using scan::testing::ScanRig;

// The stored records' display and panel names.
std::vector<std::pair<std::string, std::string>> storedNames() {
  std::vector<std::pair<std::string, std::string>> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, monitor_testing::centerKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  DWORD count = 0, size = sizeof count;
  if (RegQueryValueExA(key, "AppListSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size) == ERROR_SUCCESS) {
    for (DWORD i = 0; i < count; ++i) {
      tagVIEWAPPINFO record{};
      size = sizeof record;
      const std::string name = "AppInfo" + std::to_string(i);
      if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&record), &size) !=
          ERROR_SUCCESS)
        continue;
      names.emplace_back(record.szDisplayName, record.szShortName);
    }
  }
  RegCloseKey(key);
  return names;
}

class AppListNoticeOnUsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_NO_FATAL_FAILURE(center::app::testing::startPanelDevice(rig_));
    if (IsSkipped()) return;
    // A user of the center's language, so that only the device decides.
    ASSERT_NO_FATAL_FAILURE(center::app::testing::setUserLocale("00000409"));
    // Programs the list file names, where it names them.
    ASSERT_TRUE(center::testing::makeProgram("C:\\WINDOWS\\wordpad.exe"));
    ASSERT_TRUE(center::testing::makeProgram("C:\\WINDOWS\\notepad.exe"));
  }
  void TearDown() override { GetDevModeHolder().SetScanDeviceName(""); }

  center::testing::CenterResources resources_;
  ScanRig rig_{Road::Usb};
};

TEST_F(AppListNoticeOnUsbTest, ThePanelsKindFromTheDeviceDecidesWhetherTheListKeepsItsPanelNames) {
  const struct {
    std::uint16_t codePage;
    bool panelNames;
  } cases[] = {{1252, true}, {932, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    auto condition = rig_.device().scannerCondition();
    condition.codePage = c.codePage;
    rig_.device().setScannerCondition(condition);
    CAppListNoticeDlg notice;
    EXPECT_EQ(notice.DoModal(), 1);
    const auto names = storedNames();
    ASSERT_FALSE(names.empty());
    bool wordPad = false;
    for (const auto& [display, panel] : names) {
      if (display != "WordPad") continue;
      wordPad = true;
      EXPECT_EQ(panel, c.panelNames ? "WordPad" : "");
    }
    EXPECT_TRUE(wordPad);
  }
}

}  // namespace
}  // namespace app_list_notice_dlg_e2e_test
