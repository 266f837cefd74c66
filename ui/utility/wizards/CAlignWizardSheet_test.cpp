// The alignment wizard's sheet in the hands of its owners: modeless for the
// utility window, which must learn when it has ended, and modal for the
// cartridge flows.
#include "ui/utility/wizards/CAlignWizardSheet.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/utility/wizards/testing/WindowSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using platform::user::testing::Query;
using ui::testing::number;
using ui::testing::OptionLibrary;

constexpr const char* kTitle = "Align the cartridges";

class AlignWizardSheetTest : public wizards_testing::WindowSessionTest {
 protected:
  void TearDown() override {
    if (runner.joinable()) runner.join();
    WindowSessionTest::TearDown();
  }
  // Runs a wizard modally as the cartridge flows do; answers its window.
  HWND runModal() {
    runner = std::thread([this] {
      result = host.onHostThread([] {
        CAlignWizardSheet sheet(nullptr);
        sheet.NoTabs();
        return static_cast<int>(sheet.DoModal());
      });
    });
    return ui.waitFor(Query::ofText(kTitle));
  }
  std::thread runner;
  std::atomic<int> result{-5};
};

// The window's pointer is cleared as the wizard's window goes, so that its
// alignment topic opens the next wizard; the sheet is deleted after.
TEST_F(AlignWizardSheetTest, AModelessWizardClearsTheWindowsPointerWhenItEnds) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  ASSERT_EQ(host.onHostThread([this] {
    auto* sheet = new CAlignWizardSheet(nullptr);
    sheet->NoTabs();
    window->m_pAlignWizard = sheet;
    sheet->Track(window->m_pAlignWizard);
    return sheet->CreateModeless() ? 1 : 0;
  }),
            1);
  HWND shown = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(shown))));
  EXPECT_TRUE(ui.waitUntilGone(shown));
  ASSERT_TRUE(waitForCode(CBNotifyXKUClosed));
  EXPECT_EQ(host.onHostThread([this] { return window->m_pAlignWizard == nullptr ? 1 : 0; }), 1);
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
}

TEST_F(AlignWizardSheetTest, AModalWizardEndsItsRunWithThePagesResult) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 1)});
  HWND shown = runModal();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Print").in(shown))));
  HWND done = ui.waitFor(Query::ofText("Close").in(shown));
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(waitForCode(CBResetChangeCount));
  // The finish page's Done ("Close" in this edition's texts).
  ASSERT_TRUE(ui.waitUntil([&] {
    HWND button = ui.find(Query::ofText("Close").in(shown));
    return button && GetDlgCtrlID(button) == 6090;
  }));
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(shown))));
  runner.join();
  EXPECT_EQ(result.load(), 1);
}

// A cartridge change the device started: printing the pattern cancels the
// device's job, and so does Cancel on the value page, which asks for the
// cartridge problem dialog; the session closes and nothing is sent.
TEST_F(AlignWizardSheetTest, CancelDuringADeviceCartridgeChangeCancelsItsJob) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  host.onHostThread([this] {
    window->m_bCartChangeRunning = 1;
    return 1;
  });
  HWND shown = runModal();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Print").in(shown))));
  HWND cancel = ui.waitFor(Query::ofText("Cancel").in(shown));
  ASSERT_NE(cancel, nullptr);
  ASSERT_TRUE(ui.click(cancel));
  runner.join();
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBCancelJob, CBResetChangeCount,
                                                CBCancelJob, CBCloseSession, CBNotifyXKUClosed}));
  EXPECT_EQ(host.onHostThread([this] { return window->m_bShowCartProblemDlg; }), 1);
}

}  // namespace
