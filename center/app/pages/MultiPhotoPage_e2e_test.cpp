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
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "center/testing/FilePictures.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"
#include "sim/Flatbed.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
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
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kPreviewButton = 1020;
constexpr char kFolder[] = "C:\\Photos";
const UINT kOnDialog = RegisterWindowMessageA("MultiPhotoPageE2eTest.OnDialog");

// The dialog, counting the commands whose handling returned, and running
// the test's reads on its own thread.
class DrivenMainDlg : public AIOMainDlg {
 public:
  int finished(int id) {
    std::lock_guard lock(mutex_);
    return finished_[id];
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kOnDialog) {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    }
    const LRESULT result = AIOMainDlg::WindowProc(message, wParam, lParam);
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      std::lock_guard lock(mutex_);
      ++finished_[LOWORD(wParam)];
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::map<int, int> finished_;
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

class MultiPhotoPageE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cleanHolder();
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig_.start(), "");
    GetDevModeHolder().SetScanDeviceName(rig_.deviceName().c_str());
    dialogs_ = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs_, nullptr);
    dialogs_->reset();
    ASSERT_TRUE(CreateDirectoryA(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const DWORD toFile = 1;
    RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
    RegCloseKey(key);
    char folder[260] = {};
    std::strcpy(folder, kFolder);
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("MultiPhotoPath", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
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
  MultiPhotoPage& page() { return AIOMainDlgPeer::rightSheet(dialog_).m_multiPhotoPage; }
  HWND pageWindow() {
    HWND window = nullptr;
    onDialog([&] { window = page().m_hWnd; });
    return window;
  }
  bool clickPreview(UiDriver& ui) {
    HWND button = ui.child(window_, kPreviewButton);
    const int before = dialog_.finished(kPreviewButton);
    if (!ui.click(button)) return false;
    return ui.waitUntil([&] { return dialog_.finished(kPreviewButton) == before + 1; });
  }

  center::testing::CenterResources resources_;
  ScanRig rig_{Road::Usb};
  center::testing::TaskDialogsScript* dialogs_ = nullptr;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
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
    int found = 0;
    onDialog([&] { found = AIOMainDlgPeer::areas(dialog_); });
    const auto& photos = sim::DefaultPage::photos();
    ASSERT_GE(found, static_cast<int>(photos.size()));
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-multi-photo"), std::vector<std::string>{});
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
