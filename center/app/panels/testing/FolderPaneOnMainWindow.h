// The center's main window for the folder tree pane's tests, over folders
// of real photos in the root: the dialog runs as the program's main window
// (OLE and the controls' texts set up as the program's start does), the
// test acts once the page's first load and the dialog's own pane's fill
// have ended, and asks its questions on the dialog's thread.
#pragma once

#include "center/app/panels/FolderTreePane.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/QZTreeCtrl.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/files/files.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static CFolderTreePane* folderPane(AIOMainDlg& dialog) { return dialog.m_pFolderPane; }
};

namespace center::panels::testing {

using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

inline constexpr int kFileTab = 1013, kFolderPaneLink = 1023;
inline constexpr UINT kFolderPaneState = 1544;
inline const UINT kOnDialog = RegisterWindowMessageA("FolderPaneOnMainWindow.OnDialog");

// Registered at the start of the process, as the main dialog's own table
// has it.
inline const UINT kFolderSelectedAtStart = RegisterWindowMessageA("FolderSelected");

// The dialog, with the folders its pane tells it noted. Each test has a
// root of its own, whose message numbers the tree and the pane register
// anew: the pane's "FolderSelected" is handed on under the number the
// dialog's table took at the process's start.
class DrivenMainDlg : public AIOMainDlg {
 public:
  struct Told {
    WPARAM wParam;
    std::string folder;
  };
  UINT folderSelected = 0;  // this test's number, registered before the dialog runs
  std::vector<Told> told;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kOnDialog) {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    }
    if (folderSelected && message == folderSelected) {
      told.push_back({wParam, lParam ? reinterpret_cast<const char*>(lParam) : ""});
      return AIOMainDlg::WindowProc(kFolderSelectedAtStart, wParam, lParam);
    }
    return AIOMainDlg::WindowProc(message, wParam, lParam);
  }
};

inline bool isThere(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

inline std::string contentOf(const char* path) {
  std::string host;
  if (platform::toHostPath(path, host) != ERROR_SUCCESS) return {};
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void putText(const char* path, const std::string& text) {
  std::string host;
  ASSERT_EQ(platform::toHostPath(path, host), ERROR_SUCCESS);
  std::ofstream(host, std::ios::binary) << text;
}

class FolderPaneOnMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
    for (const char* folder : {"C:\\photos", "C:\\photos\\trip", "C:\\other"})
      ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
    for (const char* name : {"C:\\photos\\beach.png", "C:\\photos\\harbour.png", "C:\\other\\dune.png"})
      ASSERT_TRUE(center::testing::writePicture(name, 160, 120, 96, platform::ImageFormat::Png));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const char folder[] = "C:\\photos";
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
  }

  // The dialog as the program's main window; `drive` once its page has
  // loaded its folder.
  void run(const std::function<void(UiDriver&, HWND)>& drive) {
    shownWhileDriven<INT_PTR>(
        [&] {
          // As the program's start has it: the drop targets need OLE, the
          // tree's questions the controls' texts.
          AfxOleInit();
          InitControlsDLL();
          dialog_.folderSelected = RegisterWindowMessageA("FolderSelected");
          CWinThread program;
          program.m_pMainWnd = &dialog_;
          const INT_PTR result = dialog_.DoModal();
          program.m_pMainWnd = nullptr;
          return result;
        },
        [&](UiDriver& ui) {
          HWND window = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <Office Scanner>"));
          ASSERT_NE(window, nullptr);
          window_ = window;
          ASSERT_TRUE(ui.waitUntil([&] { return ask<int>([&] { return page().m_bInitialLoadPending; }) == 0; }));
          // The page's first load made the dialog's pane, hidden, and
          // started its fill; the test acts once it has ended.
          CFolderTreePane* own = ask<CFolderTreePane*>([&] { return pane(); });
          ASSERT_NE(own, nullptr);
          ASSERT_TRUE(paneFilled(ui, own));
          drive(ui, window);
        });
  }
  void onDialog(const std::function<void()>& action) {
    ::SendMessageA(window_, kOnDialog, 0, reinterpret_cast<LPARAM>(&action));
  }
  template <class Result>
  Result ask(const std::function<Result()>& question) {
    Result result{};
    onDialog([&] { result = question(); });
    return result;
  }
  FilePreviewPage& page() { return AIOMainDlgPeer::filePreview(dialog_); }
  CFolderTreePane* pane() { return AIOMainDlgPeer::folderPane(dialog_); }
  bool paneFilled(UiDriver& ui, CFolderTreePane* which) {
    return ui.waitUntil([&] { return ask<BOOL>([&] { return which->IsPopulated(); }) != FALSE; });
  }
  int paneState() { return static_cast<int>(::SendMessageA(window_, kFolderPaneState, 0, 0)); }

  // The file view with the dialog's pane shown and filled.
  void showPane(UiDriver& ui) {
    ASSERT_TRUE(ui.click(ui.child(window_, kFileTab)));
    ASSERT_TRUE(paneFilled(ui, ask<CFolderTreePane*>([&] { return pane(); })));
    clickLink(ui, 0);
    ASSERT_EQ(paneState(), 1);
    paneWindow_ = ask<HWND>([&] { return pane()->m_hWnd; });
    treeWindow_ = ask<HWND>([&] { return pane()->GetTree()->m_hWnd; });
    ASSERT_TRUE(ui.isVisible(paneWindow_));
    ASSERT_TRUE(ui.isVisible(treeWindow_));
  }

  // Each click on the page's folder link beside the last: a second one on
  // the same spot would be a double click.
  void clickLink(UiDriver& ui, int nudge) {
    HWND link = ui.child(ask<HWND>([&] { return page().m_hWnd; }), kFolderPaneLink);
    const RECT place = ui.screenRect(link);
    ASSERT_TRUE(ui.clickAt(link, POINT{(place.right - place.left) / 2 + nudge, (place.bottom - place.top) / 2}));
  }

  // The middle of a folder's item in the tree (opened down to it and
  // scrolled into view); {-1, -1} when the tree has none.
  POINT folderPoint(const char* path) {
    return ask<POINT>([&] {
      CQZTreeCtrl* tree = pane()->GetTree();
      CString wanted(path);
      HTREEITEM item = tree ? tree->ExpandAndGetTreeItem(wanted) : nullptr;
      if (!item) return POINT{-1, -1};
      // With its neighbours, as a drag over it scrolls them into view.
      for (UINT neighbour : {TVGN_PREVIOUSVISIBLE, TVGN_NEXTVISIBLE})
        if (HTREEITEM next = tree->GetNextItem(item, neighbour))
          tree->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(next));
      tree->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      RECT box{};
      *reinterpret_cast<HTREEITEM*>(&box) = item;
      tree->SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box));
      return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    });
  }
  HTREEITEM dropHighlight() {
    return ask<HTREEITEM>([&] { return pane()->GetTree()->GetNextItem(nullptr, TVGN_DROPHILITE); });
  }
  std::vector<std::string> listed() {
    return ask<std::vector<std::string>>([&] {
      std::vector<std::string> names;
      CGUIListCtrl& files = page().GetFileList();
      for (int item = 0; item < files.GetItemCount(); ++item)
        if (const tagLVDATA* record = files.GetItemRecord(item))
          names.push_back(CGUIListCtrl::GetFileNameFromPath(const_cast<char*>(record->status.m_szFullName)));
      return names;
    });
  }

  center::testing::CenterResources resources_;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
  HWND paneWindow_ = nullptr;
  HWND treeWindow_ = nullptr;
};

}  // namespace center::panels::testing
