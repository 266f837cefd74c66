// The main window's file view services as a person meets them, over
// folders of real photos in the root: another program (file_view_peer)
// copies, deletes, renames and moves files while the file view shows them,
// a scan's file opens the file view on its folder, the folder pane comes
// and goes with the page's link, and the pages' questions about the chosen
// files get their answers.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/testing/MainDialogDriving.h"
#include "center/app/panels/FolderTreePane.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static ScanPreviewPage& scanPreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_scanPreviewPage; }
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
  static BOOL shellEventsOn(AIOMainDlg& dialog) { return dialog.m_bShellEventsOn; }
  static ULONG shellNotifyId(AIOMainDlg& dialog) { return dialog.m_nShellNotifyId; }
  static CFolderTreePane* folderPane(AIOMainDlg& dialog) { return dialog.m_pFolderPane; }
};

namespace {

using platform::user::testing::HeldTimer;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr int kFileTab = 1013, kScanTab = 1014, kPreviewButton = 1020, kFolderPaneLink = 1023, kDeselectAllLink = 1025,
              kPreviewDetails = 1027, kFolderTitle = 2006, kPanePlace = 2088;
constexpr UINT_PTR kShellEventsTimer = 2004;
constexpr UINT kShellChange = 1034, kPrintKiosk = 1533, kIsFileView = 1537, kGetSendSize = 1530,
               kGetSelectedPaths = 1531, kFolderPaneState = 1544, kFolderPaneClosing = 1545, kSelectedFileCount = 1625;
const UINT kFolderSelected = RegisterWindowMessageA("FolderSelected");
const UINT kRefreshTreeCtrl = RegisterWindowMessageA("RefreshTreeCtrl");

struct Notice {
  LONG event;
  std::string path1;
  std::string path2;
};

std::string pathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = {};
  return list && SHGetPathFromIDListA(list, path) ? std::string(path) : std::string();
}

// The dialog, with the shell's notices it was given and the tree requests
// it sent noted on the way in.
class DrivenMainDlg : public center::app::testing::DrivenMainDlg {
 public:
  // Waits (10 s at most) until the dialog has handled the notice.
  bool waitUntilHeard(LONG event, const std::string& path) {
    std::unique_lock lock(mutex_);
    return heard_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const Notice& notice : notices_)
        if (notice.event == event && notice.path1 == path) return true;
      return false;
    });
  }
  int treeRequests = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRefreshTreeCtrl) ++treeRequests;
    LRESULT result = center::app::testing::DrivenMainDlg::WindowProc(message, wParam, lParam);
    // Noted once handled, so that a test that heard of it sees its effect.
    if (message == kShellChange && wParam) {
      const auto* lists = reinterpret_cast<const LPITEMIDLIST*>(wParam);
      {
        std::lock_guard lock(mutex_);
        notices_.push_back({static_cast<LONG>(lParam), pathOf(lists[0]), pathOf(lists[1])});
      }
      heard_.notify_all();
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::condition_variable heard_;
  std::vector<Notice> notices_;
};

// Runs file_view_peer with the arguments and answers its exit code.
DWORD runPeer(const std::string& arguments) {
  std::string line = "file_view_peer " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer)) return 99;
  WaitForSingleObject(peer.hProcess, 30000);
  DWORD code = 98;
  GetExitCodeProcess(peer.hProcess, &code);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  return code;
}

DWORD sizeOf(const char* path) {
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return size;
}

bool writePhoto(const char* path) {
  return center::testing::writePicture(path, 160, 120, 96, platform::ImageFormat::Png);
}

class AIOMainDlgFileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
    for (const char* folder : {"C:\\photos", "C:\\other", "C:\\scans"}) ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
    for (const char* name : {"C:\\photos\\beach.png", "C:\\photos\\harbour.png", "C:\\photos\\pier.png",
                             "C:\\photos\\quay.png", "C:\\other\\dune.png"})
      ASSERT_TRUE(writePhoto(name));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const char folder[] = "C:\\photos";
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
  }

  // The dialog as the program's main window (the scan panel finds it so),
  // with timer 2004's ticks held when `holdSettling`.
  void run(const std::function<void(UiDriver&, HWND)>& drive, bool holdSettling = false) {
    shownWhileDriven<INT_PTR>(
        [&] {
          HHOOK held = holdSettling ? HeldTimer::hold(kShellEventsTimer) : nullptr;
          CWinThread program;
          program.m_pMainWnd = &dialog_;
          const INT_PTR result = dialog_.DoModal();
          program.m_pMainWnd = nullptr;
          if (held) UnhookWindowsHookEx(held);
          return result;
        },
        [&](UiDriver& ui) {
          HWND window = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <Office Scanner>"));
          ASSERT_NE(window, nullptr);
          window_ = window;
          ASSERT_TRUE(ui.waitUntil([&] { return ask<int>([&] { return page().m_bInitialLoadPending; }) == 0; }));
          drive(ui, window);
        });
  }
  void onDialog(const std::function<void()>& action) { center::app::testing::onDialog(window_, action); }
  template <class Result>
  Result ask(const std::function<Result()>& question) {
    return center::app::testing::ask<Result>(window_, question);
  }
  FilePreviewPage& page() { return AIOMainDlgPeer::filePreview(dialog_); }
  HWND list() {
    return ask<HWND>([&] { return page().GetFileList().m_hWnd; });
  }

  // The names the list shows, in its order.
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
  std::vector<std::string> photos(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
  }
  std::string listFolder() {
    return ask<std::string>([&] { return std::string(page().GetFileList().GetCurrentDir()); });
  }
  // Each click beside the last: a second one on the same spot would be a
  // double click.
  static void clickLink(UiDriver& ui, HWND pageWindow, int nudge) {
    HWND link = ui.child(pageWindow, kFolderPaneLink);
    const RECT place = ui.screenRect(link);
    ASSERT_TRUE(ui.clickAt(link, POINT{(place.right - place.left) / 2 + nudge, (place.bottom - place.top) / 2}));
  }
  // A click on an item's picture: it is chosen, or in check-box mode
  // checked or unchecked.
  void clickItem(UiDriver& ui, int item) {
    ASSERT_TRUE(ui.clickAt(list(), ask<POINT>([&] {
                             CRect bounds;
                             page().GetFileList().GetItemRect(item, &bounds, LVIR_ICON);
                             return POINT(bounds.CenterPoint());
                           })));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window_, 10000));
  }
  bool isFileView() { return ::SendMessageA(window_, kIsFileView, 0, 0) != 0; }

  // Waits until the dialog handled the notice, then for what it posted.
  bool heardAndSettled(LONG event, const std::string& path) {
    return dialog_.waitUntilHeard(event, path) && platform::user::waitForQueueToDrain(window_, 10000);
  }
  void letSettlingEnd() {
    EXPECT_TRUE(ask<BOOL>([&] { return ::KillTimer(window_, kShellEventsTimer); }));
    HeldTimer::letOneTick(window_);
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window_, 10000));
    EXPECT_TRUE(ask<BOOL>([&] { return AIOMainDlgPeer::shellEventsOn(dialog_); }));
  }

  center::testing::CenterResources resources_;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
};

TEST_F(AIOMainDlgFileViewTest, APhotoAnotherProgramCopiesIntoTheShownFolderAppearsInTheList) {
  run([&](UiDriver& ui, HWND window) {
    EXPECT_NE(ask<ULONG>([&] { return AIOMainDlgPeer::shellNotifyId(dialog_); }), 0u);
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    ASSERT_EQ(listFolder(), "C:\\photos\\");
    ASSERT_EQ(listed().size(), 4u);

    ASSERT_EQ(runPeer("copy C:\\other\\dune.png C:\\photos\\dune.png"), 0u);
    EXPECT_TRUE(ui.waitUntil([&] {
      const std::vector<std::string> names = listed();
      return std::find(names.begin(), names.end(), "dune.png") != names.end();
    }));
    EXPECT_EQ(listed().size(), 5u);
  });
}

TEST_F(AIOMainDlgFileViewTest, ADeletionRefreshesTheListOnceAndChangesWhileItSettlesLeaveTheListAlone) {
  run(
      [&](UiDriver& ui, HWND window) {
        ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
        ASSERT_EQ(listed(), photos({"beach.png", "harbour.png", "pier.png", "quay.png"}));

        ASSERT_EQ(runPeer("delete C:\\photos\\beach.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_DELETE, "C:\\photos\\beach.png"));
        EXPECT_EQ(listed(), photos({"harbour.png", "pier.png", "quay.png"}));
        EXPECT_FALSE(ask<BOOL>([&] { return AIOMainDlgPeer::shellEventsOn(dialog_); }));

        // Within the 100 ms (the timer's tick held) a second deletion is
        // heard but the list is not loaded again.
        ASSERT_EQ(runPeer("delete C:\\photos\\harbour.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_DELETE, "C:\\photos\\harbour.png"));
        EXPECT_EQ(listed(), photos({"harbour.png", "pier.png", "quay.png"}));

        // Once the tick came, the next change loads it again.
        letSettlingEnd();
        ASSERT_EQ(runPeer("delete C:\\photos\\pier.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_DELETE, "C:\\photos\\pier.png"));
        EXPECT_EQ(listed(), photos({"quay.png"}));
      },
      true);
}

// A photo another program rewrites in place has its picture made again; the
// list is not reloaded for it and goes on following the disk at once.
TEST_F(AIOMainDlgFileViewTest, APhotoRewrittenInPlaceLeavesTheListFollowingTheDiskAtOnce) {
  run(
      [&](UiDriver& ui, HWND window) {
        ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
        ASSERT_EQ(listed().size(), 4u);
        ASSERT_EQ(runPeer("rewrite C:\\other\\dune.png C:\\photos\\beach.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_UPDATEITEM, "C:\\photos\\beach.png"));
        EXPECT_TRUE(ask<BOOL>([&] { return AIOMainDlgPeer::shellEventsOn(dialog_); }));
        EXPECT_EQ(listed(), photos({"beach.png", "harbour.png", "pier.png", "quay.png"}));

        // No tick came, and the next deletion still reloads the list.
        ASSERT_EQ(runPeer("delete C:\\photos\\pier.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_DELETE, "C:\\photos\\pier.png"));
        EXPECT_EQ(listed(), photos({"beach.png", "harbour.png", "quay.png"}));
      },
      true);
}

TEST_F(AIOMainDlgFileViewTest, ARenameWithinTheFolderReloadsNothingAndAMoveToAnotherFolderReloads) {
  run(
      [&](UiDriver& ui, HWND window) {
        ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
        ASSERT_EQ(listed().size(), 4u);

        ASSERT_EQ(runPeer("move C:\\photos\\beach.png C:\\photos\\sand.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_RENAMEITEM, "C:\\photos\\beach.png"));
        EXPECT_EQ(listed(), photos({"beach.png", "harbour.png", "pier.png", "quay.png"}));
        letSettlingEnd();

        // Out of the shown folder into another of the same drive.
        ASSERT_EQ(runPeer("move C:\\photos\\harbour.png C:\\other\\harbour.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_RENAMEITEM, "C:\\photos\\harbour.png"));
        const std::vector<std::string> names = listed();
        EXPECT_EQ(std::find(names.begin(), names.end(), "harbour.png"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "sand.png"), names.end());
        letSettlingEnd();

        // And into it from the other folder.
        ASSERT_EQ(runPeer("move C:\\other\\dune.png C:\\photos\\dune.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_RENAMEITEM, "C:\\other\\dune.png"));
        const std::vector<std::string> after = listed();
        EXPECT_NE(std::find(after.begin(), after.end(), "dune.png"), after.end());
      },
      true);
}

TEST_F(AIOMainDlgFileViewTest, AFolderChosenInTheTreeBecomesTheListsFolderUnlessItIsShownAlready) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    const int history = ask<int>([&] { return page().GetHistoryCount(); });
    const int treeRequests = ask<int>([&] { return dialog_.treeRequests; });

    // The same folder as the title shows: nothing changes.
    std::string shown = ui.text(ui.child(ask<HWND>([&] { return page().m_hWnd; }), kFolderTitle));
    ASSERT_FALSE(shown.empty());
    ::SendMessageA(window, kFolderSelected, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), history);
    EXPECT_EQ(listFolder(), "C:\\photos\\");

    const char other[] = "C:\\other";
    ::SendMessageA(window, kFolderSelected, 0, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(listFolder(), "C:\\other\\");
    EXPECT_EQ(listed(), photos({"dune.png"}));
    EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), history + 1);
    // The tree chose it: it is not told again.
    EXPECT_EQ(ask<int>([&] { return dialog_.treeRequests; }), treeRequests);
  });
}

TEST_F(AIOMainDlgFileViewTest, AScannedPhotoOpensTheFileViewOnItsFolderWhileDocumentsAreRefused) {
  for (const char* name : {"C:\\scans\\album.png", "C:\\scans\\scan0001.png"}) ASSERT_TRUE(writePhoto(name));
  run([&](UiDriver& ui, HWND) {
    ASSERT_FALSE(isFileView());
    auto show = [&](const char* folder, const char* file) {
      return ask<BOOL>([&] {
        auto* viewer = dynamic_cast<ScannedFileViewer*>(AfxGetMainWnd());
        return viewer ? viewer->ShowFileInFileView(folder, file) : BOOL{-1};
      });
    };
    for (const char* document : {"scan0001.Pdf", "scan0001.rtf", "scan0001.TXT"}) {
      EXPECT_FALSE(show("C:\\scans", document)) << document;
      EXPECT_FALSE(isFileView()) << document;
    }
    EXPECT_FALSE(show("", "scan0001.png"));
    EXPECT_FALSE(isFileView());

    EXPECT_TRUE(show("C:\\scans", "scan0001.png"));
    EXPECT_TRUE(isFileView());
    EXPECT_EQ(listFolder(), "C:\\scans\\");
    EXPECT_EQ(listed(), photos({"album.png", "scan0001.png"}));
    // The folder opens as any folder does: its first item chosen, not the
    // scanned file.
    EXPECT_EQ(ask<UINT>([&] { return page().GetFileList().GetItemState(1, LVIS_SELECTED); }), 0u);
    EXPECT_TRUE(ui.isVisible(ask<HWND>([&] { return page().m_hWnd; })));

    // Already in the file view: nothing more.
    EXPECT_FALSE(show("C:\\photos", "beach.png"));
    EXPECT_EQ(listFolder(), "C:\\scans\\");
  });
}

TEST_F(AIOMainDlgFileViewTest, TheFolderPaneComesAndGoesWithThePagesLinkOverTheRightSheet) {
  run([&](UiDriver& ui, HWND window) {
    // The page's first load made the pane, hidden; in the scan view of a
    // local device the focus went to the preview button.
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 2);
    EXPECT_EQ(ui.focus(window), ui.child(window, kPreviewButton));
    // In the scan view the pane's close does nothing.
    ::SendMessageA(window, kFolderPaneClosing, 0, 0);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 2);

    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    HWND pageWindow = ask<HWND>([&] { return page().m_hWnd; });
    HWND sheet = ask<HWND>([&] { return AIOMainDlgPeer::rightSheet(dialog_).m_hWnd; });
    HWND pane = ask<HWND>([&] { return AIOMainDlgPeer::folderPane(dialog_)->m_hWnd; });
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(ui.isVisible(pane));
    // Its tree filled: shows and hides act at once.
    ASSERT_TRUE(ui.waitUntil([&] { return ask<BOOL>([&] { return AIOMainDlgPeer::folderPane(dialog_)->IsPopulated(); }); }));

    clickLink(ui, pageWindow, 0);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 1);
    EXPECT_TRUE(ui.isVisible(pane));
    EXPECT_FALSE(ui.isEnabled(sheet));
    const RECT place = ui.screenRect(ui.child(window, kPanePlace)), shown = ui.screenRect(pane);
    EXPECT_EQ(shown.left, place.left);
    EXPECT_EQ(shown.top, place.top);

    // The pane's close, as its button sends it, hides it through the link.
    ::SendMessageA(window, kFolderPaneClosing, 0, 0);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 2);
    EXPECT_FALSE(ui.isVisible(pane));
    EXPECT_TRUE(ui.isEnabled(sheet));

    clickLink(ui, pageWindow, 4);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 1);
    clickLink(ui, pageWindow, -4);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 2);
    EXPECT_FALSE(ui.isVisible(pane));

    // Shown when the scan view is chosen: it goes, and the sheet is usable.
    clickLink(ui, pageWindow, 2);
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 1);
    ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
    EXPECT_FALSE(isFileView());
    EXPECT_EQ(::SendMessageA(window, kFolderPaneState, 0, 0), 2);
    EXPECT_FALSE(ui.isVisible(pane));
    EXPECT_TRUE(ui.isEnabled(sheet));
  });
}

TEST_F(AIOMainDlgFileViewTest, ThePagesLearnTheChosenFilesTheirNumberAndTheirSize) {
  run([&](UiDriver& ui, HWND window) {
    int count = -1, bytes = -1;
    CString paths("stale");
    // In the scan view: no files, no preview.
    ::SendMessageA(window, kSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
    ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bytes, 0);
    // A null answer's place changes nothing and breaks nothing.
    for (UINT question : {kSelectedFileCount, kGetSendSize, kGetSelectedPaths})
      EXPECT_EQ(::SendMessageA(window, question, 0, 0), 0);

    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    // Outside the print kiosk one photo is chosen at a time.
    ::SendMessageA(window, kPrintKiosk, 0, 0);
    EXPECT_EQ(ask<int>([&] { return page().m_bCheckBoxMode; }), 0);
    clickItem(ui, 2);
    ::SendMessageA(window, kSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 1);
    ::SendMessageA(window, kGetSelectedPaths, 0, reinterpret_cast<LPARAM>(&paths));
    EXPECT_EQ(std::string(paths.GetString(), static_cast<size_t>(paths.GetLength())),
              std::string("C:\\photos\\pier.png\0", 19));

    // The print kiosk's check boxes: two photos checked after Deselect all.
    ::SendMessageA(window, kPrintKiosk, 1, 0);
    EXPECT_EQ(ask<int>([&] { return page().m_bCheckBoxMode; }), 1);
    HWND pageWindow = ask<HWND>([&] { return page().m_hWnd; });
    ASSERT_TRUE(ui.click(ui.child(pageWindow, kDeselectAllLink)));
    clickItem(ui, 0);
    clickItem(ui, 1);
    ::SendMessageA(window, kSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 2);
    ::SendMessageA(window, kGetSelectedPaths, 0, reinterpret_cast<LPARAM>(&paths));
    EXPECT_EQ(std::string(paths.GetString(), static_cast<size_t>(paths.GetLength())),
              std::string("C:\\photos\\beach.png\0C:\\photos\\harbour.png\0\0", 43));
    ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
    EXPECT_EQ(bytes, static_cast<int>(sizeOf("C:\\photos\\beach.png") + sizeOf("C:\\photos\\harbour.png")));
  });
}

// In the scan view the size of a send is the estimate that the preview's
// details line gives for the selection, once a preview picture is held.
TEST_F(AIOMainDlgFileViewTest, InTheScanViewTheSendSizeIsThePreviewSelectionsEstimate) {
  run([&](UiDriver&, HWND window) {
    int bytes = -1;
    ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
    EXPECT_EQ(bytes, 0);
    const long estimate = ask<long>([&] {
      ScanPreviewPage& preview = AIOMainDlgPeer::scanPreview(dialog_);
      HBITMAP picture = platform::dibToBitmap(center::testing::scenePicture(255, 351, 30));
      preview.SetPreviewBitmap(picture, TRUE);
      DeleteObject(picture);
      auto* details = dynamic_cast<CPreviewDetailsStatic*>(
          CWnd::FromHandlePermanent(::GetDlgItem(preview.m_hWnd, kPreviewDetails)));
      if (!details) return -1L;
      details->SetDetailsString(4.0f, 3.0f, AIO_COLOR_COLOR, 300, 1, 0);
      return details->GetFileSizeInBytes();
    });
    EXPECT_GT(estimate, 0);
    ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
    EXPECT_EQ(bytes, estimate);
  });
}

// The count the list reports reaches the file view's right page: its copy
// panel's button serves one photo or more, none disables it.
TEST_F(AIOMainDlgFileViewTest, TheChosenPhotosCountReachesTheFileViewsRightPage) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    ::SendMessageA(window, kPrintKiosk, 1, 0);
    HWND copyButton = ask<HWND>([&] {
      return ::GetDlgItem(AIOMainDlgPeer::rightSheet(dialog_).m_fileMainPage.GetCopyPanel()->m_hWnd,
                          CopyToControlDlg::kCopyButton);
    });
    ASSERT_NE(copyButton, nullptr);
    ASSERT_TRUE(ui.click(ui.child(ask<HWND>([&] { return page().m_hWnd; }), kDeselectAllLink)));
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(copyButton); }));
    clickItem(ui, 1);
    EXPECT_TRUE(ui.waitUntil([&] { return ui.isEnabled(copyButton); }));
    clickItem(ui, 3);
    EXPECT_TRUE(ui.isEnabled(copyButton));
    clickItem(ui, 1);
    clickItem(ui, 3);
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(copyButton); }));
  });
}

// Files of more than 2 GiB together: the size is the most an int holds,
// never a wrapped negative or small one. The photos grow (another program
// appending to them) while the dialog hears nothing of the disk, so that the
// list still shows them: a reload (the folder tree's, for an updated item)
// leaves out files too large to be pictures.
TEST_F(AIOMainDlgFileViewTest, TheSizeOfChosenFilesPastTwoGibibytesIsTheMostAnIntHolds) {
  run(
      [&](UiDriver& ui, HWND window) {
        ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
        ASSERT_EQ(runPeer("delete C:\\photos\\quay.png"), 0u);
        ASSERT_TRUE(heardAndSettled(SHCNE_DELETE, "C:\\photos\\quay.png"));
        ASSERT_EQ(listed(), photos({"beach.png", "harbour.png", "pier.png"}));
        ::SendMessageA(window, kPrintKiosk, 1, 0);
        ASSERT_TRUE(ui.click(ui.child(ask<HWND>([&] { return page().m_hWnd; }), kDeselectAllLink)));
        ASSERT_TRUE(SHChangeNotifyDeregister(ask<ULONG>([&] { return AIOMainDlgPeer::shellNotifyId(dialog_); })));
        for (const char* name : {"C:\\photos\\beach.png", "C:\\photos\\harbour.png"}) {
          HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
          ASSERT_NE(file, INVALID_HANDLE_VALUE);
          LARGE_INTEGER size{};
          size.QuadPart = 1536LL * 1024 * 1024;
          ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
          ASSERT_TRUE(SetEndOfFile(file));
          CloseHandle(file);
        }
        clickItem(ui, 0);
        int bytes = -1;
        ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
        EXPECT_EQ(bytes, 1536 * 1024 * 1024);
        clickItem(ui, 1);
        ::SendMessageA(window, kGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
        EXPECT_EQ(bytes, INT_MAX);
      },
      true);
}

}  // namespace
