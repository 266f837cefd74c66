// The main window's start against the simulated all-in-one on USB: on an
// edition with the panel's application list the real download task sends
// the list to the device's panel once, also when the start page (the
// panel's start code) minimises the window and ends it at once; an edition
// without it sends nothing.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/PanelDevice.h"
#include "center/app/testing/UserLocale.h"
#include "center/testing/CenterResources.h"
#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;

class StartPanelDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_NO_FATAL_FAILURE(center::app::testing::startPanelDevice(rig_));
    if (IsSkipped()) return;
    // No saved applications: the list is the four fixed entries.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, monitor_testing::centerKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD none = 0;
    RegSetValueExA(key, "AppListSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&none), sizeof none);
    RegCloseKey(key);
    // A user of the center's language.
    ASSERT_NO_FATAL_FAILURE(center::app::testing::setUserLocale("00000409"));
  }

  // The dialog on start page `id`, closed by its close box unless it ends
  // at once by itself; its result.
  INT_PTR runOn(int id, bool endsAtOnce) {
    AIOMainDlg dialog;
    dialog.SetStartPage(id, "");
    return shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                                     [&](UiDriver& ui) {
                                       if (endsAtOnce) return;
                                       HWND window = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center"));
                                       ASSERT_NE(window, nullptr);
                                       ::PostMessageA(window, WM_CLOSE, 0, 0);
                                     });
  }

  center::testing::CenterResources resources_;
  ScanRig rig_{Road::Usb};
};

TEST_F(StartPanelDownloadTest, AnEditionWithTheListSendsItToThePanelAtStartEvenWhenTheStartEndsAtOnce) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_OPPANELAPPDOWNLOAD", 1)});
  const struct {
    int startPage;
    bool endsAtOnce;
  } cases[] = {{0, false}, {39, true}};
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startPage);
    EXPECT_EQ(runOn(c.startPage, c.endsAtOnce), 1);
    ++sent;
    ASSERT_TRUE(rig_.device().waitFor([&] { return rig_.device().appLists().size() == sent; },
                                      std::chrono::seconds(60)));
    const auto lists = rig_.device().appLists();
    EXPECT_EQ(center::app::testing::panelListNames(lists.back().list), (std::vector<std::string>{"Clipboard", "E-mail", "File", "Fax"}));
  }
}

TEST_F(StartPanelDownloadTest, AnEditionWithoutTheListSendsNothing) {
  EXPECT_EQ(runOn(39, true), 1);
  EXPECT_EQ(rig_.device().appLists().size(), 0u);
}

}  // namespace
