// The automatic media dialog reached as a person reaches it: the main
// dialog's side menu, its automatic media item, then the box, the
// calibration button, OK or Cancel; the record that comes back and the
// printer's "Auto Media" value tell what was applied.
#include "ui/prefs/core/CAutoMediaDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/testing/PreferencesWindow.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using prefs::testing::kPrinter;
using prefs::testing::printerNumber;
using prefs::testing::writePrinterNumber;

constexpr const char* kDialogTitle = "Automatic Media Detection";

class AutoMediaWindowTest : public prefs::testing::SideMenuWindowTest {
 protected:
  void SetUp() override {
    SideMenuWindowTest::SetUp();
    // The task menu would open by itself and take the keyboard.
    writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  }
  HWND openDialog(HWND window) {
    HWND menu = openSideMenu(window);
    if (!menu || !ui.click(ui.child(menu, IDC_SIDE_AUTOMEDIA))) return nullptr;
    return ui.waitFor(Query::ofText(kDialogTitle));
  }
  bool boxChecked(HWND dialog) { return ui.checkState(ui.child(dialog, IDC_AUTOMEDIA_BOX)) == BST_CHECKED; }
  bool calibrationOffered(HWND dialog) { return ui.isEnabled(ui.child(dialog, IDC_AUTOMEDIA_CALIBRATE)); }
  void close(HWND dialog, int button) {
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }
};

TEST_F(AutoMediaWindowTest, OnlyOkAppliesTheSwitchAndCalibrationStartsTheStatusProgramWhileItIsOn) {
  record.dmAutoMedia = 1;
  record.dmMediaType = 257;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(galleryPicture(dialog, "prefs-automedia"), std::vector<std::string>{});
  EXPECT_TRUE(boxChecked(dialog));
  EXPECT_TRUE(calibrationOffered(dialog));
  // Calibration leaves the dialog open.
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_AUTOMEDIA_CALIBRATE)));
  EXPECT_EQ(starts(1), (std::vector<std::vector<std::string>>{{std::string("/F=") + kPrinter, "/T=306", "/L=a"}}));
  EXPECT_TRUE(ui.isVisible(dialog));
  // The button follows the box.
  for (bool checked : {false, true, false}) {
    ASSERT_TRUE(ui.click(ui.child(dialog, IDC_AUTOMEDIA_BOX)));
    EXPECT_EQ(boxChecked(dialog), checked);
    EXPECT_EQ(calibrationOffered(dialog), checked);
  }
  close(dialog, IDCANCEL);

  // Cancel kept detection on; switching it off and on again still counts
  // as a change, and OK keeps it on.
  dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(boxChecked(dialog));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_AUTOMEDIA_BOX)));
  close(dialog, IDOK);
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmAutoMedia, 0);
  EXPECT_EQ(record.dmMediaType, 1);
  EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), 0);
}

// Changed from the paper page, the switch repaints the media summary of
// the main dialog (the area the side menu gives the dialog).
TEST_F(AutoMediaWindowTest, AChangeMadeOnThePaperPageRepaintsTheMediaSummary) {
  record.dmAutoMedia = 1;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND tabs = ui.child(window, IDC_MAIN_TABS);
  ASSERT_TRUE(ui.focusOn(tabs));
  ASSERT_TRUE(ui.pressKey(tabs, VK_DOWN));
  ASSERT_NE(ui.waitFor(Query{}.in(window).withId(IDC_PAPER_PLAIN)), nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_AUTOMEDIA_BOX)));
  ASSERT_TRUE(prefs::testing::RepaintedAreas::Watch(window));
  close(dialog, IDOK);
  EXPECT_TRUE(prefs::testing::RepaintedAreas::WaitForCover(RECT{200, 0, 361, 337}));
  prefs::testing::RepaintedAreas::Stop(window);
  finish(window, IDOK);
  EXPECT_EQ(record.dmAutoMedia, 0);
}

TEST_F(AutoMediaWindowTest, SwitchedOnFromTheKeyboardTheMediaBecomesAutomatic) {
  writePrinterNumber("AUTOMEDIA", "Auto Media", 0);
  record.dmAutoMedia = 0;
  record.dmMediaType = 2;
  HWND window = open(1, 0);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.pressKey(window, 'M', {VK_MENU}));
  HWND menu = ui.waitFor(Query::ofText("Printer Tools"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.pressKey(menu, 'M'));
  HWND dialog = ui.waitFor(Query::ofText(kDialogTitle));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(boxChecked(dialog));
  EXPECT_FALSE(calibrationOffered(dialog));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_AUTOMEDIA_BOX)));
  ASSERT_TRUE(ui.pressKey(dialog, VK_RETURN));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(window, IDOK);
  EXPECT_EQ(record.dmAutoMedia, 1);
  EXPECT_EQ(record.dmMediaType, 257);
  EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), 1);
}

TEST_F(AutoMediaWindowTest, TheItemIsGreyOnPortsWithoutMediaReportsAndMissingWithoutCalibration) {
  struct Case {
    LONG port;
    DWORD calibration;  // the edition's "IDO_PAPERCALIBRATIONOPTIONS"
    bool shown;
    bool enabled;
  };
  for (const Case& c :
       {Case{1, 1, true, true}, Case{6, 1, true, false}, Case{10, 1, true, false}, Case{1, 0, false, false}}) {
    std::unique_ptr<ui::testing::OptionLibrary> options;
    if (c.calibration == 0)
      options = std::make_unique<ui::testing::OptionLibrary>(
          "pnqtjswr.dll", std::vector<ui::testing::Option>{ui::testing::number("IDO_PAPERCALIBRATIONOPTIONS", 0)});
    HWND window = open(c.port);
    ASSERT_NE(window, nullptr) << c.port;
    HWND menu = openSideMenu(window);
    ASSERT_NE(menu, nullptr) << c.port;
    HWND item = ui.child(menu, IDC_SIDE_AUTOMEDIA);
    EXPECT_EQ(ui.isVisible(item), c.shown) << c.port;
    EXPECT_EQ(ui.isEnabled(item), c.enabled) << c.port;
    // A grey or missing item's letter is taken and opens nothing.
    ASSERT_TRUE(ui.pressKey(menu, 'M'));
    if (!c.enabled) {
      EXPECT_TRUE(ui.isVisible(menu)) << c.port;
      EXPECT_EQ(ui.find(Query::ofText(kDialogTitle)), nullptr) << c.port;
    } else {
      HWND dialog = ui.waitFor(Query::ofText(kDialogTitle));
      ASSERT_NE(dialog, nullptr);
      close(dialog, IDCANCEL);
    }
    finish(window, IDCANCEL);
  }
}

}  // namespace
