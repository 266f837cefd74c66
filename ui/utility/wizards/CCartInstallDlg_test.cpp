// The device file dialog as a person uses it: OK on a busy printer, on a
// ready one, a wait for a printer busy with the file, a wait that reaches
// its bound, and Cancel; what the host receives is checked in order.
#include "ui/utility/wizards/CCartInstallDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/utility/wizards/testing/WindowSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;

constexpr const char* kCaption = "Calibrate the cartridges";
constexpr const char* kBusy = "The printer is busy or has an error. Wait until it is ready and try again.";
constexpr const char* kDone = "The calibration page has been printed. The printer is calibrated.";

class CartInstallDialogTest : public wizards_testing::WindowSessionTest {
 protected:
  void TearDown() override {
    if (runner.joinable()) runner.join();
    WindowSessionTest::TearDown();
  }
  // Runs the dialog as the calibration topic does and answers its window.
  HWND run(int mostPolls = CCartInstallDlg::kMostPolls) {
    runner = std::thread([this, mostPolls] {
      result = host.onHostThread([mostPolls] {
        CCartInstallDlg dialog(nullptr);
        dialog.SetMostPolls(mostPolls);
        return static_cast<int>(dialog.DoModal());
      });
    });
    return ui.waitFor(Query::ofText(kCaption));
  }
  // Two-way communication off on a parallel or USB port, the printer in
  // `state` from before.
  void withoutTwoWay(DWORD port, int state) {
    host.onHostThread([this, port, state] {
      window->m_bBidi = 0;
      window->m_PortInfo.iPortType = port;
      window->m_InfoStruct.iStatus = state;
      return 1;
    });
    scriptStates({state});
  }
  // Answers the message box that comes, when it says `text`.
  bool answer(const std::string& text) {
    HWND box = ui.waitForMessageBox();
    if (!box) return false;
    const bool said = ui.messageBoxText(box) == text;
    return ui.answerMessageBox(box, IDOK) && said;
  }
  std::thread runner;
  std::atomic<int> result{-5};
};

TEST_F(CartInstallDialogTest, ABusyPrinterIsToldAndTheDialogStaysUntilCancelEndsTheSession) {
  scriptStates({4});
  HWND dialog = run();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(galleryPicture(dialog, "wizards-device-file"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(answer(kBusy));
  EXPECT_TRUE(ui.isVisible(dialog));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  runner.join();
  EXPECT_EQ(result.load(), 0);
  // The session closes and the host hears of the end before the dialog goes.
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBGetStatus, CBCloseSession, CBNotifyXKUClosed}));
}

TEST_F(CartInstallDialogTest, OkOnAReadyPrinterSendsTheFileAndConfirms) {
  HWND dialog = run();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(answer(kDone));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  ASSERT_TRUE(waitForCode(CBNotifyXKUClosed));
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBGetStatus, CBSendFile, CBCloseSession, CBNotifyXKUClosed}));
  EXPECT_EQ(calls()[1].file, "pnqtmcal.out");
}

// Two-way communication off on a USB port: no question before the file;
// the printer was busy before it, so it is asked until it is not.
TEST_F(CartInstallDialogTest, APrinterBusyBeforeTheFileIsAskedUntilItIsReady) {
  withoutTwoWay(2, 4);
  scriptStates({4, 1});
  HWND dialog = run();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(answer(kDone));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  ASSERT_TRUE(waitForCode(CBNotifyXKUClosed));
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBSendFile, CBGetStatus, CBGetStatus, CBGetStatus, CBCloseSession,
                                                CBNotifyXKUClosed}));
}

// The wait is bounded: past it the user is told and may cancel; while it
// runs the dialog keeps answering.
TEST_F(CartInstallDialogTest, AWaitThatReachesItsBoundIsToldAndCancelEndsIt) {
  withoutTwoWay(1, 2);
  HWND dialog = run(3);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(answer(kBusy));
  EXPECT_TRUE(ui.isEnabled(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBSendFile, CBGetStatus, CBGetStatus, CBGetStatus, CBCloseSession,
                                                CBNotifyXKUClosed}));
}

TEST_F(CartInstallDialogTest, CancelWhileThePrinterIsBusyStopsTheWait) {
  withoutTwoWay(1, 2);
  HWND dialog = run();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(waitForCode(CBGetStatus));
  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  runner.join();
  const auto sent = codes();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent.front(), CBSendFile);
  EXPECT_EQ((std::vector<std::int32_t>(sent.end() - 2, sent.end())),
            (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
}

}  // namespace
