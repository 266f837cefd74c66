// The advanced settings sheet end to end: the scan panel's advanced link
// opens the real sheet, a person accepts grey at 100 dots per inch there,
// and the scan the panel then runs through the task framework and the real
// scan core asks the simulated flatbed for exactly that.
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/testing/ScanPanelWindow.h"
#include "center/app/settings/AdvScanPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using center::panels::testing::ScanPanelWindow;
using center::panels::testing::Sent;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kScanButton = 1010, kDestinationList = 1011, kQualityList = 1036, kAdvancedLink = 1040,
              kAdvancedIndicator = 1169, kColourPhoto = 2152;
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

class AdvSheetRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig.start(), "");
    center::panels::testing::setUserLocale("00000409");
    center::testing::setDefaultMailProgram("");
    GetDevModeHolder().SetScanDeviceName(rig.deviceName().c_str());
    page = std::make_unique<ScanPanelWindow<ScanToControlDlg>>(std::make_unique<ScanToControlDlg>());
    page->onPanel([&] { page->main().selectedArea = kWindow; });
  }
  void TearDown() override {
    page.reset();
    GetDevModeHolder().SetScanDeviceName("");
  }
  // The scan runs in the click of its button: that click is taken by a
  // driver as patient as the wait for the scan's result.
  bool press(int id) { return press(id, ui); }
  bool press(int id, const UiDriver& by) {
    HWND window = page->control(id);
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses % 2) ? -6 : 6;
    return by.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }
  HWND item(HWND sheet, int id) { return ui.find(Query{}.withId(id).in(sheet).includingHidden()); }

  center::testing::CenterResources resources_;
  ScanRig rig{Road::Usb};
  UiDriver ui;
  std::unique_ptr<ScanPanelWindow<ScanToControlDlg>> page;
  int presses = 0;
};

TEST_F(AdvSheetRoadTest, GreyAtAHundredDotsPerInchAcceptedInTheSheetIsWhatTheFlatbedIsAskedFor) {
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "Clipboard"));
  ASSERT_TRUE(press(kColourPhoto));
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  ASSERT_TRUE(press(kAdvancedLink));
  HWND sheet = ui.waitFor(Query::ofText("Advanced Scan Settings"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.select(item(sheet, CAdvScanPage::kColourList), 1));
  HWND resolution = ui.find(Query::ofClass("Edit").in(item(sheet, CAdvScanPage::kResolution)).includingHidden());
  SetWindowTextA(resolution, "");
  ASSERT_TRUE(ui.focusOn(resolution));
  ASSERT_TRUE(ui.type(resolution, "100"));
  ASSERT_TRUE(ui.focusOn(item(sheet, CAdvScanPage::kColourList)));
  ASSERT_TRUE(ui.click(ui.child(sheet, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(sheet));
  // The panel's advanced state is on.
  EXPECT_TRUE(ui.waitUntil(
      [&] { return (GetWindowLongA(page->control(kAdvancedIndicator), GWL_STYLE) & WS_VISIBLE) != 0; }));

  const std::size_t before = page->sentOf(1540).size();
  UiDriver patient(60000);
  ASSERT_TRUE(press(kScanButton, patient));
  ASSERT_TRUE(patient.waitUntil([&] { return page->sentOf(1540).size() > before; }));
  EXPECT_EQ(page->sentOf(1540).back(), (Sent{1540, 1}));
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].format, sim::ScanFormat::Grey);
  EXPECT_EQ(scans[0].xDpi, 100);
  EXPECT_EQ(scans[0].yDpi, 100);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].yMils, 2500);
  EXPECT_EQ(scans[0].widthMils, 4000);
  ASSERT_TRUE(OpenClipboard(nullptr));
  Picture held;
  const std::string read = scan::testing::readDib(GetClipboardData(CF_DIB), held);
  CloseClipboard();
  ASSERT_EQ(read, "");
  EXPECT_EQ(held.width, 400);
  EXPECT_EQ(held.height, 300);
}

}  // namespace
