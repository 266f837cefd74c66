// The main window as the screen tester scripts its menus (the album's own
// and its first frame's, the file preview page's item menu over its list
// and over its Home button), and a photo that a person drags from the file
// list onto the 3D page's frame. Over folders of real photos, with layouts
// of the test's own where the pages read them.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/testing/MainDialogDriving.h"
#include "center/app/testing/PageLayouts.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/classlib/ole.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
  static int rightPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.GetActiveIndex(); }
};

namespace {

using center::app::testing::ask;
using center::app::testing::DrivenMainDlg;
using center::app::testing::onDialog;
using platform::user::testing::HeldTimer;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr const char* kTitle = "Scanner Center - <Office Scanner>";
constexpr UINT_PTR kScriptTimer = 101;
constexpr char kLayouts[] = "C:\\Layouts";
constexpr char kBeach[] = "C:\\photos\\beach.png";
constexpr char kHarbour[] = "C:\\photos\\harbour.png";
// The file preview page's list and Home button; its menu's items.
constexpr int kFileList = 1004, kHomeButton = 1011;
constexpr UINT kExtensionsItem = 2236, kNameTipsItem = 2239, kRefreshItem = 2243;
// The album page's template list.
constexpr int kAlbumTemplates = 2076;

// Whether the shown menu holds the command.
bool menuHolds(HWND menuWindow, UINT id) {
  HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  return menu && ::GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// The centre of a window, on the screen.
POINT centreOf(HWND window) {
  RECT place{};
  ::GetWindowRect(window, &place);
  return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

class AIOMainDlgScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
    ASSERT_TRUE(CreateDirectoryA("C:\\photos", nullptr));
    for (const char* name : {kBeach, kHarbour})
      ASSERT_TRUE(center::testing::writePicture(name, 400, 300, 96, platform::ImageFormat::Png));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const char folder[] = "C:\\photos";
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
    // The album's and the 3D page's layouts; without the program's module
    // the pages look for them in the current folder.
    ASSERT_NO_FATAL_FAILURE(center::app::testing::writeThreeDLayout(kLayouts));
    std::vector<QZVTemplate> layouts;
    std::vector<std::vector<TemplateItem>> items;
    center::app::testing::addFramesLayout(layouts, items, 7, 2, 2, "Two photos");
    ASSERT_NO_FATAL_FAILURE(center::app::testing::writeLayoutFile("C:\\Layouts\\Album.sdf", layouts, items));
    ASSERT_TRUE(SetCurrentDirectoryA(kLayouts));
    setLetterPrinter();
  }
  void TearDown() override { GetDevModeHolder().SetPrinterDevMode(nullptr); }

  // The printer's DEVMODE of Letter paper, as loading the printer leaves it.
  static void setLetterPrinter() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* devmode = static_cast<DEVMODEA*>(GlobalLock(block));
    std::strcpy(reinterpret_cast<char*>(devmode->dmDeviceName), "Photo Printer");
    devmode->dmSize = sizeof(DEVMODEA);
    devmode->dmPaperSize = 1;  // Letter
    devmode->dmColor = 1;
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
  }

  // Runs `dialog` on the test's thread, the script's timer held, while
  // `drive` acts on its window.
  void run(DrivenMainDlg& dialog, const std::function<void(UiDriver&, HWND)>& drive) {
    shownWhileDriven<INT_PTR>(
        [&] {
          AfxOleInit();
          HHOOK held = HeldTimer::hold(kScriptTimer);
          const INT_PTR result = dialog.DoModal();
          UnhookWindowsHookEx(held);
          return result;
        },
        [&](UiDriver& ui) {
          HWND window = ui.waitFor(Query::ofClass("#32770").withText(kTitle).includingHidden());
          ASSERT_NE(window, nullptr);
          drive(ui, window);
          ::PostMessageA(window, WM_CLOSE, 0, 0);
        });
  }
  // Runs a dialog on `startPage` whose script asks for its menu `selector`,
  // while `drive` acts on it once its start has settled.
  void runMenu(int startPage, int selector, const std::function<void(UiDriver&, HWND, DrivenMainDlg&)>& drive) {
    DrivenMainDlg dialog;
    dialog.SetStartPage(startPage, "");
    dialog.m_script.menuRequest = 1;
    dialog.m_script.menuSelector = selector;
    run(dialog, [&](UiDriver& ui, HWND window) {
      SCOPED_TRACE(selector);  // (the driver's thread)
      ASSERT_NO_FATAL_FAILURE(settle(ui, window, dialog));
      drive(ui, window, dialog);
    });
  }
  // Once the start has settled (the file preview page's first tick
  // included).
  static void settle(UiDriver& ui, HWND window, AIOMainDlg& dialog) {
    ASSERT_TRUE(ui.waitUntil([&] {
      return ask<bool>(window, [&] { return AIOMainDlgPeer::filePreview(dialog).m_bInitialLoadPending == 0; });
    }));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
  }
  // The command chosen in a menu is posted once the menu's loop has
  // returned, just after its window went: a message sent to the dialog is
  // taken only after that, so the queue drained behind it holds the command.
  static void commandHandled(HWND window) {
    onDialog(window, [] {});
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
  }
  // The file list's item of `file` and the centre of its picture, in the
  // list's client area.
  static POINT itemPoint(HWND window, AIOMainDlg& dialog, const char* file) {
    return ask<POINT>(window, [&] {
      CGUIListCtrl& list = AIOMainDlgPeer::filePreview(dialog).GetFileList();
      for (int item = 0; item < list.GetItemCount(); ++item) {
        const tagLVDATA* record = list.GetItemRecord(item);
        if (!record || CString(record->status.m_szFullName).CompareNoCase(file) != 0) continue;
        CRect bounds;
        list.GetItemRect(item, &bounds, LVIR_ICON);
        return POINT(bounds.CenterPoint());
      }
      return POINT{-1, -1};
    });
  }
  // A person drags `file` from the file list onto the middle of `target`.
  static bool dragOnto(UiDriver& ui, HWND window, AIOMainDlg& dialog, const char* file, HWND target) {
    const POINT from = itemPoint(window, dialog, file);
    if (from.x < 0) return false;
    HWND list = ask<HWND>(window, [&] { return AIOMainDlgPeer::filePreview(dialog).GetFileList().m_hWnd; });
    RECT inside{};
    ::GetClientRect(target, &inside);
    const bool dragged = ui.dragOnto(list, from, target, POINT{inside.right / 2, inside.bottom / 2});
    // The frames tell their pages with posted notices.
    return platform::user::waitForQueueToDrain(window, 10000) && dragged;
  }

  center::testing::CenterResources resources_;
};

// Selectors 3 and 4: the item menu of the file preview page at the centre
// of its list or of its Home button; the command chosen there runs.
TEST_F(AIOMainDlgScriptTest, TheFilePreviewMenusShowOverTheirPlaceAndRunTheChosenCommand) {
  const struct {
    int selector;
    int place;
    UINT command;
    std::function<bool(CGUIListCtrl&)> done;
  } cases[] = {
      {3, kFileList, kExtensionsItem, [](CGUIListCtrl& list) { return list.GetShowExts() != 0; }},
      {4, kHomeButton, kNameTipsItem, [](CGUIListCtrl& list) { return list.GetTipsState() == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    runMenu(24, c.selector, [&](UiDriver& ui, HWND window, DrivenMainDlg& dialog) {
      CGUIListCtrl& list = AIOMainDlgPeer::filePreview(dialog).GetFileList();
      ASSERT_FALSE(ask<bool>(window, [&] { return c.done(list); }));
      HWND page = ask<HWND>(window, [&] { return AIOMainDlgPeer::filePreview(dialog).m_hWnd; });
      const POINT place = centreOf(ui.child(page, c.place));
      HeldTimer::letOneTick(window);
      HWND menu = ui.waitForMenu();
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menuHolds(menu, kRefreshItem));
      EXPECT_TRUE(menuHolds(menu, kExtensionsItem));
      // Not the Home button's own menu.
      EXPECT_FALSE(menuHolds(menu, FilePreviewPage::kSetDefaultFolder));
      RECT shown{};
      ::GetWindowRect(menu, &shown);
      EXPECT_EQ(shown.left, place.x);
      EXPECT_EQ(shown.top, place.y);
      ASSERT_TRUE(ui.chooseMenuItem(menu, c.command));
      ASSERT_NO_FATAL_FAILURE(commandHandled(window));
      EXPECT_TRUE(ask<bool>(window, [&] { return c.done(list); }));
    });
  }
}

// Selectors 1 and 2: the album's own menu and its first frame's, over a
// photo a person dragged into that frame; clear all empties the frame, the
// frame's rotate turns its photo.
TEST_F(AIOMainDlgScriptTest, TheAlbumMenusRunTheChosenCommandOnTheAlbumOrItsFirstFrame) {
  const struct {
    int selector;
    UINT command;
    UINT other;  // a command of the other menu, not in this one
  } cases[] = {
      {1, CGUIAlbumCtrl::kClearAllCommand, CGUIFrameCtrl::kRotateCommand},
      {2, CGUIFrameCtrl::kRotateCommand, CGUIAlbumCtrl::kClearAllCommand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    runMenu(44, c.selector, [&](UiDriver& ui, HWND window, DrivenMainDlg& dialog) {
      AlbumPage& album = AIOMainDlgPeer::rightSheet(dialog).m_albumPage;
      ASSERT_EQ(ask<int>(window, [&] { return AIOMainDlgPeer::rightPage(dialog); }), RightSidePropSheet::kAlbumPage);
      // The person takes the template list: the paper's first template.
      HWND templates = ui.find(Query::ofClass("ComboBox").in(ui.child(album.m_hWnd, kAlbumTemplates)).includingHidden());
      ASSERT_NE(templates, nullptr);
      ASSERT_TRUE(ui.focusOn(templates));
      ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
      ASSERT_EQ(ask<int>(window, [&] { return album.GetAlbum().GetNumberOfFrames(); }), 2);
      HWND frame = ask<HWND>(window, [&] { return album.GetAlbum().GetFrame(0)->m_hWnd; });
      ASSERT_TRUE(dragOnto(ui, window, dialog, kBeach, frame));
      const auto fileOfFrame = [&] {
        return ask<std::string>(window, [&] {
          CString name;
          album.GetAlbum().GetFrame(0)->GetFrameFileName(name);
          return std::string(name);
        });
      };
      ASSERT_EQ(fileOfFrame(), kBeach);
      ASSERT_EQ(ask<int>(window, [&] { return album.GetAlbum().GetFrame(0)->GetRotation(); }), 0);

      HeldTimer::letOneTick(window);
      HWND menu = ui.waitForMenu();
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menuHolds(menu, c.command));
      EXPECT_FALSE(menuHolds(menu, c.other));
      ASSERT_TRUE(ui.chooseMenuItem(menu, c.command));
      ASSERT_NO_FATAL_FAILURE(commandHandled(window));
      if (c.selector == 1) {
        EXPECT_EQ(fileOfFrame(), "");
      } else {
        EXPECT_EQ(fileOfFrame(), kBeach);
        EXPECT_NE(ask<int>(window, [&] { return album.GetAlbum().GetFrame(0)->GetRotation(); }), 0);
      }
    });
  }
}

// The file list hands its photos to the 3D page's frames: a photo dragged
// from it onto the first frame is that frame's picture.
TEST_F(AIOMainDlgScriptTest, APhotoDraggedFromTheFileListOntoThe3DFrameIsItsPicture) {
  DrivenMainDlg dialog;
  dialog.SetStartPage(47, "");
  run(dialog, [&](UiDriver& ui, HWND window) {
    ASSERT_NO_FATAL_FAILURE(settle(ui, window, dialog));
    CThreeDPage& page = AIOMainDlgPeer::rightSheet(dialog).m_threeDPage;
    ASSERT_EQ(ask<int>(window, [&] { return AIOMainDlgPeer::rightPage(dialog); }), RightSidePropSheet::kThreeDPage);
    ASSERT_EQ(ask<int>(window, [&] { return page.FilledFrames(); }), 0);
    HWND frame = ask<HWND>(window, [&] { return page.Frame(0).m_hWnd; });
    ASSERT_TRUE(dragOnto(ui, window, dialog, kHarbour, frame));
    EXPECT_EQ(ask<int>(window, [&] { return page.FilledFrames(); }), 1);
    EXPECT_EQ(ask<std::string>(window, [&] {
                CString name;
                return std::string(page.Frame(0).GetFrameFileName(name) ? static_cast<LPCSTR>(name) : "");
              }),
              kHarbour);
    EXPECT_EQ(ask<std::string>(window, [&] {
                CString name;
                return std::string(page.Frame(1).GetFrameFileName(name) ? static_cast<LPCSTR>(name) : "");
              }),
              "");
  });
}

}  // namespace
