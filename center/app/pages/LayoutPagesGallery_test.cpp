// The poster, resize and N-up pages where a person meets them: the main
// dialog against the simulated all-in-one on USB with its default page of
// photos on the glass. After a preview the poster and resize pages' choices
// redraw the main dialog's print preview of the photos with their layout;
// the N-up page shows the bed's picture. One gallery picture each.
#include "center/app/pages/NupPage.h"
#include "center/app/pages/PosterPage.h"
#include "center/app/pages/ResizePage.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The test's look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
};

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kPreviewButton = 1020;
constexpr UINT kPrintPreview = 1532;
const UINT kOnDialog = RegisterWindowMessageA("LayoutPagesGalleryTest.OnDialog");
// The main dialog's help link is its short text with the links' arrow.
const std::vector<MeantFlat> kFlat{{1039, "the help link is its text with the links' small arrow"}};

// The dialog, counting the preview commands and the print previews whose
// handling returned, and running the test's reads on its own thread.
class DrivenMainDlg : public AIOMainDlg {
 public:
  int finished(UINT key) {
    std::lock_guard lock(mutex_);
    return finished_[key];
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kOnDialog) {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    }
    const LRESULT result = AIOMainDlg::WindowProc(message, wParam, lParam);
    UINT key = 0;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) key = LOWORD(wParam);
    if (message == kPrintPreview) key = kPrintPreview;
    if (key) {
      std::lock_guard lock(mutex_);
      ++finished_[key];
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::map<UINT, int> finished_;
};

void cleanHolder() {
  const CDevModeHolder fresh;
  CAIOReturn none;
  none.SetAutoCropRect(fresh.GetPreviewArea());
  none.SetPreviewResolution(fresh.GetPreviewResolution());
  CDevModeHolder& holder = GetDevModeHolder();
  holder.SetPreviewResult(none);
  holder.SetFilePreviewImage(nullptr);
  holder.SetScanDeviceInfo(fresh.GetScanDeviceInfo());
  holder.LoadPrinterDevMode("");
}

class LayoutPagesGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cleanHolder();
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig_.start(), "");
    GetDevModeHolder().SetScanDeviceName(rig_.deviceName().c_str());
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    center::testing::taskDialogsScript()->reset();
  }
  void TearDown() override { cleanHolder(); }

  void run(const std::function<void(UiDriver&, HWND)>& drive) {
    shownWhileDriven<INT_PTR>(
        [&] {
          CWinThread program;
          program.m_pMainWnd = &dialog_;
          const INT_PTR result = dialog_.DoModal();
          program.m_pMainWnd = nullptr;
          return result;
        },
        [&](UiDriver& ui) {
          window_ = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <" + rig_.deviceName() + ">"));
          ASSERT_NE(window_, nullptr);
          drive(ui, window_);
          ::PostMessageA(window_, WM_CLOSE, 0, 0);
        });
  }
  void onDialog(const std::function<void()>& action) {
    ::SendMessageA(window_, kOnDialog, 0, reinterpret_cast<LPARAM>(&action));
  }
  HWND showPage(int index) {
    HWND page = nullptr;
    onDialog([&] {
      RightSidePropSheet& sheet = AIOMainDlgPeer::rightSheet(dialog_);
      sheet.ShowPage(index);
      page = sheet.GetActivePage()->m_hWnd;
    });
    return page;
  }
  bool clickPreview(UiDriver& ui) {
    HWND button = ui.child(window_, kPreviewButton);
    const int before = dialog_.finished(kPreviewButton);
    if (!ui.click(button)) return false;
    return ui.waitUntil([&] { return dialog_.finished(kPreviewButton) == before + 1; });
  }
  // Waits until the print previews asked so far were drawn.
  bool printPreviewDrawn(UiDriver& ui, int before) {
    return ui.waitUntil([&] { return dialog_.finished(kPrintPreview) > before; });
  }

  center::testing::CenterResources resources_;
  ScanRig rig_{Road::Usb};
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
};

TEST_F(LayoutPagesGalleryTest, ThePagesBesideThePreviewOfThePhotosOnTheGlass) {
  run([&](UiDriver& ui, HWND window) {
    HWND poster = showPage(RightSidePropSheet::kPosterPage);
    ASSERT_NE(poster, nullptr);
    ASSERT_TRUE(clickPreview(ui));
    HWND sizes = ui.child(poster, PosterPage::kPosterSize);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(sizes); }));
    int before = dialog_.finished(kPrintPreview);
    ASSERT_TRUE(ui.select(sizes, 0));
    ASSERT_TRUE(printPreviewDrawn(ui, before));
    EXPECT_TRUE(ui.isEnabled(ui.child(poster, 1011)));
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-poster", kFlat), std::vector<std::string>{});

    HWND resize = showPage(RightSidePropSheet::kResizePage);
    ASSERT_NE(resize, nullptr);
    HWND fitPage = ui.child(resize, ResizePage::kFitPage);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(fitPage); }));
    before = dialog_.finished(kPrintPreview);
    ASSERT_TRUE(ui.click(fitPage));
    ASSERT_TRUE(printPreviewDrawn(ui, before));
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-resize", kFlat), std::vector<std::string>{});

    HWND nup = showPage(RightSidePropSheet::kNupPage);
    ASSERT_NE(nup, nullptr);
    EXPECT_EQ(ui.checkState(ui.child(nup, NupPage::kTwoPerSheet)), static_cast<UINT>(BST_CHECKED));
    // The page asks for the bed's picture, and the main dialog leaves the
    // preview button's place to it.
    std::vector<MeantFlat> flat = kFlat;
    flat.push_back({kPreviewButton, "the N-up page's bed picture takes the preview button's place"});
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-nup", flat), std::vector<std::string>{});
  });
}

}  // namespace
