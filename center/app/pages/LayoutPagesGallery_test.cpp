// The poster, resize and N-up pages where a person meets them: the main
// dialog against the simulated all-in-one on USB with its default page of
// photos on the glass. After a preview the poster and resize pages' choices
// redraw the main dialog's print preview of the photos with their layout;
// the N-up page shows the bed's picture. One gallery picture each.
#include "center/app/pages/NupPage.h"
#include "center/app/pages/PosterPage.h"
#include "center/app/pages/ResizePage.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/testing/MainDlgOnRig.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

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
using platform::user::testing::UiDriver;

constexpr UINT kPrintPreview = 1532;
// The main dialog's help link is its short text with the links' arrow.
const std::vector<MeantFlat> kFlat{{1039, "the help link is its text with the links' small arrow"}};

class LayoutPagesGalleryTest : public center::app::testing::MainDlgOnRigTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainDlgOnRigTest::SetUp());
    dialogs_->reset();
    dialog_.alsoCount(kPrintPreview);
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
  // Waits until the print previews asked so far were drawn.
  bool printPreviewDrawn(UiDriver& ui, int before) {
    return ui.waitUntil([&] { return dialog_.finished(kPrintPreview) > before; });
  }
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
