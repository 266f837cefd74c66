// Several photos at once as a person meets it in the center, end to end:
// the main dialog against the simulated all-in-one on USB, its default
// page of photos on the glass. The preview button scans the glass, the
// multi-photo page (right page 12) has the photos found and shown on the
// preview, and its action scans what the preview shows through the real
// scan core into one file each; the main dialog then shows the folder in
// its file view.
#include "center/app/pages/MultiPhotoPage.h"
#include "center/app/pages/ScanPreviewPage.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/testing/MainDlgOnRig.h"
#include "center/testing/FilePictures.h"
#include "center/testing/TaskFiles.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"
#include "sim/Flatbed.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The test's look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
  static BOOL fileView(AIOMainDlg& dialog) { return dialog.m_bFileView; }
  static int areas(AIOMainDlg& dialog) {
    int count = -1;
    FRECT* rects = nullptr;
    dialog.m_leftSheet.m_scanPreviewPage.GetPreviewControl().GetRectArrayInfo(count, rects);
    if (rects) GlobalFree(rects);
    return count;
  }
};

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using scan::testing::Picture;

constexpr char kFolder[] = "C:\\Photos";

class MultiPhotoPageE2eTest : public center::app::testing::MainDlgOnRigTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainDlgOnRigTest::SetUp());
    dialogs_->reset();
    ASSERT_TRUE(CreateDirectoryA(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_NO_FATAL_FAILURE(center::app::testing::logGuiToFile());
    char folder[260] = {};
    std::strcpy(folder, kFolder);
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("MultiPhotoPath", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
  }

  MultiPhotoPage& page() { return AIOMainDlgPeer::rightSheet(dialog_).m_multiPhotoPage; }
  HWND pageWindow() {
    HWND window = nullptr;
    onDialog([&] { window = page().m_hWnd; });
    return window;
  }
};

TEST_F(MultiPhotoPageE2eTest, TheDefaultGlassPageOfPhotosGivesOneFilePerPhotoAndTheFileViewOfTheirFolder) {
  run([&](UiDriver& ui, HWND window) {
    onDialog([&] { AIOMainDlgPeer::rightSheet(dialog_).ShowPage(RightSidePropSheet::kMultiPhotoPage); });
    HWND pageHwnd = pageWindow();
    ASSERT_NE(pageHwnd, nullptr);
    HWND action = ui.child(pageHwnd, MultiPhotoPage::kAction);
    EXPECT_FALSE(ui.isEnabled(action));
    ASSERT_TRUE(clickPreview(ui));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(action); }));
    // The preview shows what the photo query found: the photos and, on the
    // default page, the words of its text lines beside them.
    // The page posts the areas to the main dialog as it enables the action:
    // the preview has them once the main dialog has handled that message.
    int found = 0;
    const auto& photos = sim::DefaultPage::photos();
    ASSERT_TRUE(ui.waitUntil([&] {
      onDialog([&] { found = AIOMainDlgPeer::areas(dialog_); });
      return found >= static_cast<int>(photos.size());
    })) << found;
    // The main dialog's help link (1039) is its text with the links' small arrow.
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-multi-photo",
                             {{1039, "the help link is its text with the links' small arrow"}}),
              std::vector<std::string>{});
    // Saved as they come, without the picture dialog.
    ASSERT_TRUE(ui.click(ui.child(pageHwnd, MultiPhotoPage::kOptionBox)));
    ASSERT_TRUE(ui.click(action));
    ASSERT_TRUE(ui.waitUntil([&] {
      BOOL on = FALSE;
      onDialog([&] { on = AIOMainDlgPeer::fileView(dialog_); });
      return on != FALSE;
    }));
    // The preview and one scan of the photos.
    EXPECT_EQ(rig_.device().flatbedScans().size(), 2u);
    // One file per area found, each photo's among them.
    const std::vector<std::string> files = center::testing::filesLike(std::string(kFolder) + "\\IMAGE*.JPG");
    ASSERT_EQ(files.size(), static_cast<size_t>(found));
    // Each photo has its file: cropped to it at the scan's 200 dots per
    // inch, no smaller than the photo and little larger than the upright
    // rectangle around it as it lies askew.
    std::vector<int> matched(photos.size(), 0);
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      Picture picture;
      ASSERT_EQ(center::testing::readPicture(std::string(kFolder) + "\\" + name, picture), "");
      for (size_t i = 0; i < photos.size(); ++i) {
        const auto within = [](double size, double least, double most) {
          return size >= 0.97 * least && size <= 1.1 * most;
        };
        const double w = photos[i].width * 200, h = photos[i].height * 200;
        const double boxW = (photos[i].right() - photos[i].left()) * 200,
                     boxH = (photos[i].bottom() - photos[i].top()) * 200;
        if (within(picture.width, w, boxW) && within(picture.height, h, boxH)) ++matched[i];
      }
    }
    for (size_t i = 0; i < photos.size(); ++i) EXPECT_GE(matched[i], 1) << "photo " << i;
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{});
  });
}

}  // namespace
