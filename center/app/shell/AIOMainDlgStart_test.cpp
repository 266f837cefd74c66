// The main window opened on a start page, as start-up, a second center or
// the screen tester ask for it: the view, the left and right pages and the
// first action of each id; a second center's line taken after the question
// (or left on Cancel), a line with only a file repeating the last start;
// the script's drop-down, buttons, template choice and count of chosen
// files. Over folders of real photos and the demo templates.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/HelpMaintenanceDlg.h"
#include "center/app/shell/testing/MainDialogDriving.h"
#include "center/app/testing/UserLocale.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static int leftPage(AIOMainDlg& dialog) { return dialog.m_leftSheet.GetActiveIndex(); }
  static int rightPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.GetActiveIndex(); }
  static BOOL fileView(AIOMainDlg& dialog) { return dialog.m_bFileView; }
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static ScanPreviewPage& scanPreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_scanPreviewPage; }
  static MainRightSidePage& mainPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.m_mainPage; }
  static FileMainRightSidePage& fileMainPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.m_fileMainPage; }
  static int startPage(AIOMainDlg& dialog) { return dialog.m_nStartPage; }
  static void showRightPage(AIOMainDlg& dialog, int page) { dialog.m_rightSheet.ShowPage(page); }
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
};

namespace {

using center::app::testing::DrivenMainDlg;
using center::app::testing::onDialog;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr const char* kTitle = "Scanner Center - <Office Scanner>";
constexpr int kPreviewButton = 1020, kDetails = 1027, kScanAdvanced = 1169, kCopyAdvanced = 1170;
constexpr UINT_PTR kScriptTimer = 101;

// What the person sees after the start.
struct Seen {
  BOOL fileView = FALSE;
  int left = -1;
  int right = -1;
  std::string folder;                // the file list's folder
  std::vector<std::string> chosen;   // the file list's chosen files
  int mainView = 0;                  // the main page's panel layout
  int fileMainView = 0;              // the file view main page's
  bool scanAdvanced = false;         // the scan panel's advanced indicator
  bool copyAdvanced = false;         // the main page's copy panel's
  bool fileCopyAdvanced = false;     // the file view's copy panel's
  bool detailsShown = false;         // the scan preview page's details line
};

bool indicatorOn(CWnd& panel, int id) {
  HWND indicator = panel.m_hWnd ? ::GetDlgItem(panel.m_hWnd, id) : nullptr;
  return indicator && ::IsWindowVisible(indicator) && ::SendMessageA(indicator, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Seen seenOn(AIOMainDlg& dialog) {
  Seen seen;
  seen.fileView = AIOMainDlgPeer::fileView(dialog);
  seen.left = AIOMainDlgPeer::leftPage(dialog);
  seen.right = AIOMainDlgPeer::rightPage(dialog);
  CGUIListCtrl& list = AIOMainDlgPeer::filePreview(dialog).GetFileList();
  // (The command line comes lower-cased; the files are found without case.)
  CString folder = list.GetCurrentDir();
  folder.MakeLower();
  seen.folder = folder;
  for (int item = 0; item < list.GetItemCount(); ++item)
    if (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)
      if (const tagLVDATA* record = list.GetItemRecord(item)) {
        CString name = record->status.m_szFullName;
        name.MakeLower();
        seen.chosen.push_back(std::string(name));
      }
  MainRightSidePage& mainPage = AIOMainDlgPeer::mainPage(dialog);
  seen.mainView = mainPage.m_nView;
  seen.fileMainView = AIOMainDlgPeer::fileMainPage(dialog).m_nView;
  seen.scanAdvanced = indicatorOn(mainPage.m_scanPanel, kScanAdvanced);
  seen.copyAdvanced = indicatorOn(mainPage.m_copyPanel, kCopyAdvanced);
  seen.fileCopyAdvanced = indicatorOn(AIOMainDlgPeer::fileMainPage(dialog).m_copyPanel, kCopyAdvanced);
  HWND details = ::GetDlgItem(AIOMainDlgPeer::scanPreview(dialog).m_hWnd, kDetails);
  seen.detailsShown = details && ::IsWindowVisible(details);
  return seen;
}

// The center reads its templates in its own folder, where its installation
// puts them; the test program is not the center, so its pages look in the
// current folder. The demo templates are laid out in the center's folder of
// the root, as an installed center holds them, and that folder is current.
void installTemplates() {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(platform::programFolder()) / "Templates";
  const fs::path center = fs::path(platform::rootPath()) / "drive_c" / "Program Files" / "Scanner Center" / "center";
  fs::create_directories(center);
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(built))
    if (entry.is_regular_file()) {
      fs::create_symlink(entry.path(), center / entry.path().filename());
      ++files;
    }
  ASSERT_GT(files, 0) << built;
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Program Files\\Scanner Center\\center"));
}

class AIOMainDlgStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    // The controls' resources, as the program loads them at its start.
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_NO_FATAL_FAILURE(installTemplates());
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
    for (const char* folder : {"C:\\photos", "C:\\album"}) ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
    for (const char* name : {"C:\\photos\\beach.png", "C:\\photos\\harbour.png", "C:\\album\\pier.png",
                             "C:\\album\\quay.png", "C:\\album\\tower.png"})
      ASSERT_TRUE(center::testing::writePicture(name, 160, 120, 96, platform::ImageFormat::Png));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const char folder[] = "C:\\photos";
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
    // The debug log to its file.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD toFile = 1;
    RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
    RegCloseKey(key);
  }

  // Runs `dialog` as the program's main window (its pages ask it so) while
  // `drive` acts on its window.
  void run(DrivenMainDlg& dialog, const std::function<void(UiDriver&, HWND)>& drive, UINT_PTR heldTimer = 0) {
    shownWhileDriven<INT_PTR>(
        [&] {
          HHOOK held = heldTimer ? platform::user::testing::HeldTimer::hold(heldTimer) : nullptr;
          CWinThread program;
          program.m_pMainWnd = &dialog;
          const INT_PTR result = dialog.DoModal();
          program.m_pMainWnd = nullptr;
          if (held) UnhookWindowsHookEx(held);
          return result;
        },
                              [&](UiDriver& ui) {
                                HWND window = ui.waitFor(Query::ofClass("#32770").withText(title_).includingHidden());
                                ASSERT_NE(window, nullptr);
                                drive(ui, window);
                                ::PostMessageA(window, WM_CLOSE, 0, 0);
                              });
  }
  // Runs a dialog on `startPage` whose script's start action takes `value`,
  // the script's timer held, while `drive` acts on it.
  void runStartAction(int startPage, int value, const std::function<void(UiDriver&, HWND, DrivenMainDlg&)>& drive) {
    DrivenMainDlg dialog;
    dialog.SetStartPage(startPage, "");
    dialog.m_script.startActionRequest = 1;
    dialog.m_script.albumValue = value;
    run(dialog, [&](UiDriver& ui, HWND window) { drive(ui, window, dialog); }, kScriptTimer);
  }
  // What the dialog shows once its start has settled (the file preview
  // page's first tick included).
  static Seen settled(UiDriver& ui, HWND window, AIOMainDlg& dialog) {
    EXPECT_TRUE(ui.waitUntil([&] {
      bool loaded = false;
      onDialog(window, [&] { loaded = AIOMainDlgPeer::filePreview(dialog).m_bInitialLoadPending == 0; });
      return loaded;
    }));
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    Seen seen;
    onDialog(window, [&] { seen = seenOn(dialog); });
    return seen;
  }

  // A second center's line, sent from a thread of its own as another
  // process sends it; the question answered with `answer`. The handler's
  // result, and the question's text.
  static LRESULT forward(UiDriver& ui, HWND window, const std::string& bytes, DWORD size, int answer,
                         std::string* question = nullptr) {
    LRESULT result = -1;
    std::thread sender([&] {
      COPYDATASTRUCT data{};
      data.cbData = size;
      data.lpData = const_cast<char*>(bytes.data());
      result = ::SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    });
    HWND box = ui.waitForMessageBox();
    if (box) {
      if (question) *question = ui.messageBoxText(box);
      EXPECT_EQ(ui.text(box), "Scanner Center");
      ui.answerMessageBox(box, answer);
    }
    sender.join();
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    return result;
  }

  center::testing::CenterResources resources_;
  std::string title_ = kTitle;
};

TEST_F(AIOMainDlgStartTest, EachStartPageGivesItsViewPagesAndFirstAction) {
  using Check = std::function<void(const Seen&)>;
  const Check none = [](const Seen&) {};
  const std::vector<std::string> nothing;
  const struct {
    int id;
    const char* file;
    BOOL fileView;
    int left;
    int right;
    Check check;
  } cases[] = {
      {6, "", FALSE, 0, 4, none},
      {7, "", TRUE, 1, 4, none},
      {9, "", FALSE, 0, 3, none},
      {10, "", TRUE, 1, 3, none},
      {11, "", FALSE, 0, 11, none},
      {12, "", TRUE, 1, 11, none},
      {13, "", FALSE, 0, 2, none},
      {14, "", TRUE, 1, 2, none},
      {15, "", FALSE, 0, 8, none},
      {16, "", TRUE, 1, 8, none},
      {17, "", FALSE, 0, 7, none},
      {18, "", TRUE, 1, 7, none},
      {19, "", FALSE, 0, 6, none},
      {20, "", TRUE, 1, 6, none},
      {21, "", FALSE, 0, 5, none},
      {22, "", TRUE, 1, 5, none},
      {24, "", TRUE, 1, 1, none},
      {26, "", FALSE, 0, 0, [](const Seen& s) { EXPECT_EQ(s.mainView, MainRightSidePage::kThirdView); }},
      {27, "", TRUE, 1, 1, [](const Seen& s) { EXPECT_EQ(s.fileMainView, FileMainRightSidePage::kThirdView); }},
      {28, "", FALSE, 0, 0,
       [](const Seen& s) {
         EXPECT_EQ(s.mainView, MainRightSidePage::kScanView);
         EXPECT_FALSE(s.scanAdvanced);
       }},
      {29, "", FALSE, 0, 0,
       [](const Seen& s) {
         EXPECT_EQ(s.mainView, MainRightSidePage::kCopyView);
         EXPECT_FALSE(s.copyAdvanced);
       }},
      {30, "", TRUE, 1, 1,
       [](const Seen& s) {
         EXPECT_EQ(s.fileMainView, FileMainRightSidePage::kCopyView);
         EXPECT_FALSE(s.fileCopyAdvanced);
       }},
      {31, "", FALSE, 0, 0,
       [](const Seen& s) {
         EXPECT_EQ(s.mainView, MainRightSidePage::kCopyView);
         EXPECT_TRUE(s.copyAdvanced);
       }},
      {32, "", TRUE, 1, 1,
       [](const Seen& s) {
         EXPECT_EQ(s.fileMainView, FileMainRightSidePage::kCopyView);
         EXPECT_TRUE(s.fileCopyAdvanced);
       }},
      {33, "", FALSE, 0, 0,
       [](const Seen& s) {
         EXPECT_EQ(s.mainView, MainRightSidePage::kScanView);
         EXPECT_TRUE(s.scanAdvanced);
       }},
      {34, "", FALSE, 0, 0, none},
      {35, "", FALSE, 0, 12, none},
      // The fixed preview's details (their text is only painted).
      {36, "", TRUE, 0, 1, [](const Seen& s) { EXPECT_TRUE(s.detailsShown); }},
      {41, "", FALSE, 0, 9, none},
      {42, "", TRUE, 1, 10, [](const Seen& s) { EXPECT_EQ(s.folder, "c:\\photos\\"); }},
      {42, "c:\\album\\quay.png", TRUE, 1, 10, [](const Seen& s) { EXPECT_EQ(s.folder, "c:\\album\\"); }},
      {43, "", TRUE, 1, 1, [](const Seen& s) { EXPECT_EQ(s.folder, "c:\\photos\\"); }},
      {43, "c:\\album\\quay.png", TRUE, 1, 1,
       [](const Seen& s) {
         EXPECT_EQ(s.folder, "c:\\album\\");
         EXPECT_EQ(s.chosen, std::vector<std::string>{"c:\\album\\quay.png"});
       }},
      {44, "", TRUE, 1, 10, none},
      {45, "", TRUE, 1, 10, none},
      {46, "", FALSE, 0, 14, none},
      {47, "", TRUE, 1, 13, none},
      {48, "", FALSE, 0, 0, none},
      {119, "", FALSE, 0, 0, [](const Seen& s) { EXPECT_EQ(s.mainView, MainRightSidePage::kThirdView); }},
      // Not a start page: the plain start.
      {8, "", FALSE, 0, 0, [](const Seen& s) { EXPECT_EQ(s.mainView, MainRightSidePage::kAllView); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.file);
    DrivenMainDlg dialog;
    dialog.SetStartPage(c.id, c.file);
    run(dialog, [&](UiDriver& ui, HWND window) {
      const Seen seen = settled(ui, window, dialog);
      EXPECT_EQ(seen.fileView, c.fileView);
      EXPECT_EQ(seen.left, c.left);
      EXPECT_EQ(seen.right, c.right);
      c.check(seen);
      EXPECT_FALSE(::IsIconic(window));
      if (c.id == 34) EXPECT_EQ(ui.text(ui.child(window, kPreviewButton)), "Preview Again");
    });
  }
}

TEST_F(AIOMainDlgStartTest, TheTaskLinksOf119StartOnePageDown) {
  int position[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    DrivenMainDlg dialog;
    dialog.SetStartPage(i == 0 ? 26 : 119, "");
    run(dialog, [&](UiDriver& ui, HWND window) {
      settled(ui, window, dialog);
      onDialog(window, [&] {
        position[i] = ::GetScrollPos(AIOMainDlgPeer::mainPage(dialog).GetTaskLinksPanel().GetList().m_hWnd, SB_VERT);
      });
    });
  }
  EXPECT_EQ(position[0], 0);
  EXPECT_GT(position[1], 0);
}

TEST_F(AIOMainDlgStartTest, ASecondCentersLineIsTakenAfterTheQuestionOrLeftOnCancel) {
  DrivenMainDlg dialog;
  dialog.SetStartPage(28, "");
  run(dialog, [&](UiDriver& ui, HWND window) {
    settled(ui, window, dialog);
    // OK: the photo's folder in the file view with the photo chosen.
    std::string question;
    const std::string photo = "/m=1 /f=c:\\album\\quay.png";
    EXPECT_EQ(forward(ui, window, photo, static_cast<DWORD>(photo.size() + 1), IDOK, &question), TRUE);
    EXPECT_NE(question.find("Open it now?"), std::string::npos) << question;
    // The line is applied while the list and the folder tree load, and the
    // dialog answers sent reads while it waits for them: the end state is
    // waited for as a person waits to see it.
    Seen seen = settled(ui, window, dialog);
    EXPECT_TRUE(ui.waitUntil([&] {
      onDialog(window, [&] { seen = seenOn(dialog); });
      return seen.fileView && !seen.chosen.empty();
    }));
    EXPECT_TRUE(seen.fileView);
    EXPECT_EQ(seen.left, 1);
    EXPECT_EQ(seen.right, 1);
    EXPECT_EQ(seen.folder, "c:\\album\\");
    EXPECT_EQ(seen.chosen, std::vector<std::string>{"c:\\album\\quay.png"});
    // Chosen only: nothing was opened or run.
    std::ifstream opened(platform::rootPath() + "/shell/opened.log");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(opened), std::istreambuf_iterator<char>()), "");

    // Cancel: nothing changes, and the log says so.
    const std::string scan = "/m=0 /t=0";
    EXPECT_EQ(forward(ui, window, scan, static_cast<DWORD>(scan.size() + 1), IDCANCEL), FALSE);
    seen = settled(ui, window, dialog);
    EXPECT_TRUE(seen.fileView);
    EXPECT_EQ(seen.chosen, std::vector<std::string>{"c:\\album\\quay.png"});
    EXPECT_NE(platform::testing::readText("C:\\pnqtgui.log").find("Previous Instance Message Box, User Pressed Cancel\n"),
              std::string::npos);

    // Only a file: the last start again, with the new file.
    const std::string other = "/f=c:\\album\\tower.png";
    EXPECT_EQ(forward(ui, window, other, static_cast<DWORD>(other.size() + 1), IDOK), TRUE);
    // (Waited for as the first line was: the folder reloads under it.)
    seen = settled(ui, window, dialog);
    EXPECT_TRUE(ui.waitUntil([&] {
      onDialog(window, [&] { seen = seenOn(dialog); });
      return seen.chosen == std::vector<std::string>{"c:\\album\\tower.png"};
    }));
    EXPECT_EQ(seen.chosen, std::vector<std::string>{"c:\\album\\tower.png"});
    int startPage = 0;
    onDialog(window, [&] { startPage = AIOMainDlgPeer::startPage(dialog); });
    EXPECT_EQ(startPage, 43);

    // The scan view's line in the file view: the scan view's pages.
    EXPECT_EQ(forward(ui, window, scan, static_cast<DWORD>(scan.size() + 1), IDOK), TRUE);
    seen = settled(ui, window, dialog);
    EXPECT_FALSE(seen.fileView);
    EXPECT_EQ(seen.left, 0);
    EXPECT_EQ(seen.right, 0);
    EXPECT_EQ(seen.mainView, MainRightSidePage::kScanView);
  });
}

// The data is another process's: only cbData bytes of it are read, ended
// by the center itself; no data asks nothing.
TEST_F(AIOMainDlgStartTest, ASecondCentersLineIsReadOnlyAsFarAsItsSize) {
  DrivenMainDlg dialog;
  run(dialog, [&](UiDriver& ui, HWND window) {
    settled(ui, window, dialog);
    // "/m=1 /t=6" without its end, the rest lying beyond the size: the
    // resize page in the file view (task 66 would be another page).
    const std::string line = "/m=1 /t=66666";
    EXPECT_EQ(forward(ui, window, line, 9, IDOK), TRUE);
    Seen seen = settled(ui, window, dialog);
    EXPECT_TRUE(seen.fileView);
    EXPECT_EQ(seen.right, 3);

    EXPECT_EQ(::SendMessageA(window, WM_COPYDATA, 0, 0), FALSE);
    COPYDATASTRUCT empty{};
    empty.cbData = 40;
    EXPECT_EQ(::SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), TRUE);
    EXPECT_EQ(ui.find(Query::ofClass("#32770").withText("Scanner Center")), nullptr);
    // A forwarded block of none does nothing.
    EXPECT_EQ(::SendMessageA(window, AIO_MSG_FORWARDED_COMMAND_LINE, 0, 0), 0);
    seen = settled(ui, window, dialog);
    EXPECT_EQ(seen.right, 3);
  });
}

TEST_F(AIOMainDlgStartTest, TheScriptOpensItsDropDownOnceItsTimerTicks) {
  DrivenMainDlg dialog;
  dialog.SetStartPage(28, "");
  dialog.m_script.dropDownRequest = 1;
  dialog.m_script.dropDownSelector = 114;  // the copy panel's content list
  run(dialog, [&](UiDriver& ui, HWND window) {
    settled(ui, window, dialog);
    HWND combo = nullptr;
    onDialog(window, [&] { combo = ::GetDlgItem(AIOMainDlgPeer::mainPage(dialog).m_copyPanel.m_hWnd, 1067); });
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    // The script's timer (two seconds after the start) ticks.
    platform::user::testing::HeldTimer::letOneTick(window);
    EXPECT_TRUE(ui.waitUntil([&] { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }, kScriptTimer);
}

// The file preview page's five links usable for the screen tester's picture
// of an empty folder, where the page itself offers only the folder ones.
TEST_F(AIOMainDlgStartTest, TheScriptsButtonsMakeTheFilePreviewLinksUsable) {
  ASSERT_TRUE(CreateDirectoryA("C:\\empty", nullptr));
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  const char folder[] = "C:\\empty";
  registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
  DrivenMainDlg dialog;
  dialog.SetStartPage(24, "");
  dialog.m_script.buttonRequest = 1;
  dialog.m_script.buttonSelector = 140;
  run(dialog, [&](UiDriver& ui, HWND window) {
    settled(ui, window, dialog);
    HWND page = nullptr;
    onDialog(window, [&] { page = AIOMainDlgPeer::filePreview(dialog).m_hWnd; });
    const int links[] = {1019, 1020, 1021, 1022, 1023};
    auto usable = [&] {
      std::vector<bool> seen;
      for (int link : links) seen.push_back(ui.isEnabled(ui.child(page, link)));
      return seen;
    };
    EXPECT_NE(usable(), std::vector<bool>(5, true));
    platform::user::testing::HeldTimer::letOneTick(window);
    EXPECT_TRUE(ui.waitUntil([&] { return usable() == std::vector<bool>(5, true); }));
  }, kScriptTimer);
}

// Start page 5 ends the center only for a device with a panel display.
TEST_F(AIOMainDlgStartTest, ThePanelsStartPageKeepsTheCenterOpenForADeviceWithoutADisplay) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_OPPANELLCD", 0)});
  // (This edition's title has no device in it.)
  title_ = "Scanner Center";
  DrivenMainDlg dialog;
  dialog.SetStartPage(5, "");
  run(dialog, [&](UiDriver& ui, HWND window) {
    const Seen seen = settled(ui, window, dialog);
    EXPECT_FALSE(seen.fileView);
    EXPECT_EQ(seen.right, 0);
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_TRUE(ui.isVisible(window));
  });
}

// A line the command line refuses (the scan view for a network device, with
// its notice) leaves the pages the line's arrival set: the file view's.
TEST_F(AIOMainDlgStartTest, ARefusedLineLeavesThePagesAsItsArrivalSetThem) {
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::strcpy(network.szDisplayName, "Hall Scanner");
  GetDevModeHolder().SetScanDeviceInfo(network);
  title_ = "Scanner Center - <Hall Scanner>";
  DrivenMainDlg dialog;
  run(dialog, [&](UiDriver& ui, HWND window) {
    Seen seen = settled(ui, window, dialog);
    ASSERT_TRUE(seen.fileView);
    // A task page of the file view in front when the line comes.
    onDialog(window, [&] { AIOMainDlgPeer::showRightPage(dialog, RightSidePropSheet::kAlbumPage); });
    ASSERT_EQ(settled(ui, window, dialog).right, RightSidePropSheet::kAlbumPage);
    const std::string scan = "/m=0 /t=0";
    EXPECT_EQ(forward(ui, window, scan, static_cast<DWORD>(scan.size() + 1), IDOK), TRUE);
    HWND notice = ui.waitForMessageBox();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(ui.messageBoxText(notice).find("This device is on the network"), std::string::npos);
    ui.answerMessageBox(notice, IDOK);
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    seen = settled(ui, window, dialog);
    EXPECT_TRUE(seen.fileView);
    EXPECT_EQ(seen.left, 1);
    EXPECT_EQ(seen.right, 1);
  });
  GetDevModeHolder().SetScanDeviceInfo({});
}

// A default folder of no files: the list itself then has no selection to
// tell the pages of.
void defaultFolderEmpty() {
  ASSERT_TRUE(CreateDirectoryA("C:\\empty", nullptr));
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  const char folder[] = "C:\\empty";
  registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
}

// Start pages 7 and 16 hand the script's count of chosen files to the
// e-mail and the fax page in the file view. Those pages choose their files
// with the list's check boxes, and the list's first look, a tick after the
// start, tells the page its own count, as every later change of the list
// does: none checked yet.
TEST_F(AIOMainDlgStartTest, TheSendStartPagesShowTheScriptsCountUntilTheListsFirstLookTellsItsOwn) {
  constexpr int kCountLine = 2138, kAction = 1011;
  constexpr UINT_PTR kFirstLookTimer = 1;
  auto chosen = [](int count) { return std::to_string(count) + (count == 1 ? " file chosen" : " files chosen"); };
  const struct {
    int start;
    int page;
    int script;
  } cases[] = {
      {7, RightSidePropSheet::kEmailPage, 0}, {7, RightSidePropSheet::kEmailPage, 1},
      {7, RightSidePropSheet::kEmailPage, 3}, {16, RightSidePropSheet::kFaxPage, 0},
      {16, RightSidePropSheet::kFaxPage, 1},  {16, RightSidePropSheet::kFaxPage, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.script));
    DrivenMainDlg dialog;
    dialog.SetStartPage(c.start, "");
    dialog.m_script.selectionCount = c.script;
    run(dialog, [&](UiDriver& ui, HWND window) {
      // The start done, the list's first look held.
      HWND page = nullptr, files = nullptr;
      EXPECT_TRUE(ui.waitUntil([&] {
        onDialog(window, [&] {
          RightSidePropSheet& pages = AIOMainDlgPeer::rightSheet(dialog);
          if (!pages.m_hWnd || pages.GetActiveIndex() != c.page) return;
          page = pages.GetPage(c.page)->m_hWnd;
          files = AIOMainDlgPeer::filePreview(dialog).m_hWnd;
        });
        return page && files;
      }));
      ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
      BOOL pending = FALSE, boxes = FALSE;
      onDialog(window, [&] {
        pending = AIOMainDlgPeer::filePreview(dialog).m_bInitialLoadPending;
        boxes = AIOMainDlgPeer::filePreview(dialog).m_bCheckBoxMode;
      });
      ASSERT_TRUE(pending);
      EXPECT_TRUE(boxes);
      EXPECT_EQ(ui.text(ui.child(page, kCountLine)), chosen(c.script));
      EXPECT_EQ(ui.isEnabled(ui.child(page, kAction)), c.script > 0);

      platform::user::testing::HeldTimer::letOneTick(files);
      const Seen seen = settled(ui, window, dialog);
      EXPECT_TRUE(seen.fileView);
      EXPECT_EQ(seen.right, c.page);
      EXPECT_EQ(seen.folder, "c:\\photos\\");
      EXPECT_EQ(ui.text(ui.child(page, kCountLine)), chosen(0));
      EXPECT_FALSE(ui.isEnabled(ui.child(page, kAction)));
    }, kFirstLookTimer);
  }
}

// The resize start pages show the printer's paper, in the scan view and
// in the file view.
TEST_F(AIOMainDlgStartTest, TheResizeStartPagesShowThePrintersPaper) {
  constexpr int kPaperText = 2098;
  for (int id : {9, 10}) {
    SCOPED_TRACE(id);
    DrivenMainDlg dialog;
    dialog.SetStartPage(id, "");
    run(dialog, [&](UiDriver& ui, HWND window) {
      const Seen seen = settled(ui, window, dialog);
      EXPECT_EQ(seen.fileView, id == 10);
      EXPECT_EQ(seen.right, RightSidePropSheet::kResizePage);
      HWND page = nullptr;
      onDialog(window, [&] { page = AIOMainDlgPeer::rightSheet(dialog).m_resizePage.m_hWnd; });
      ASSERT_NE(page, nullptr);
      EXPECT_FALSE(ui.text(ui.child(page, kPaperText)).empty());
    });
  }
}

// Each button selector makes its page's buttons usable once the script's
// timer ticks, where the page itself offers them only with a picture.
TEST_F(AIOMainDlgStartTest, TheScriptsButtonsMakeEachTaskPagesButtonsUsable) {
  const struct {
    int selector;
    int start;
    int page;
    std::vector<int> controls;
  } cases[] = {
      {130, 9, 3, {1011}},  {132, 13, 2, {1011}}, {134, 44, 10, {1011}}, {135, 11, 11, {1011}},
      {137, 16, 8, {1011}}, {138, 19, 6, {1011}}, {139, 21, 5, {1011}},
  };
  // (The file view's fax page is usable by itself only with files chosen.)
  defaultFolderEmpty();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    DrivenMainDlg dialog;
    dialog.SetStartPage(c.start, "");
    dialog.m_script.buttonRequest = 1;
    dialog.m_script.buttonSelector = c.selector;
    run(dialog, [&](UiDriver& ui, HWND window) {
      EXPECT_EQ(settled(ui, window, dialog).right, c.page);
      HWND page = nullptr;
      onDialog(window, [&] { page = AIOMainDlgPeer::rightSheet(dialog).GetPage(c.page)->m_hWnd; });
      for (int control : c.controls) EXPECT_FALSE(ui.isEnabled(ui.child(page, control))) << control;
      platform::user::testing::HeldTimer::letOneTick(window);
      EXPECT_TRUE(ui.waitUntil([&] {
        for (int control : c.controls)
          if (!ui.isEnabled(ui.child(page, control))) return false;
        return true;
      }));
    }, kScriptTimer);
  }
}

// What a template page shows of its templates: the entries of its template
// list, the one chosen, its text beside the list and the left page.
struct TemplatesSeen {
  std::vector<std::string> listed;
  int chosen = -1;
  std::string info;
  int paper = -1;  // the album's paper entry
  int frames = -1;  // the album's frames
  int left = -1;
};

// What a template page shows in its template list and in its text.
TemplatesSeen templatesShown(UiDriver& ui, HWND list, HWND info) {
  TemplatesSeen now;
  now.listed = ui.items(list);
  now.chosen = ui.selection(list);
  now.info = ui.text(info);
  return now;
}

// The screen tester's start action on start page 11: the template repeat
// page chooses the template of the script's number among the center's
// templates of its paper (Letter here) and shows it on the album view; a
// number outside 0-22 chooses nothing, though the page itself would take
// numbers up to 53.
TEST_F(AIOMainDlgStartTest, TheScriptsStartActionChoosesTheTemplateRepeatPagesTemplateByNumber) {
  // English, in inches: the pages start on Letter.
  ASSERT_NO_FATAL_FAILURE(center::app::testing::setUserLocale("00000409"));
  constexpr int kTemplateList = 2076, kTemplateInfo = 2092;
  const std::vector<std::string> letter = {"One large and two small photos", "Two photos on Letter", "Four photos"};
  const struct {
    int value;
    int chosen;
    int left;
  } cases[] = {
      {2, 2, LeftSidePropSheet::kAlbumViewPage},
      {1, 1, LeftSidePropSheet::kAlbumViewPage},
      {0, 0, LeftSidePropSheet::kAlbumViewPage},
      {23, 0, LeftSidePropSheet::kScanPreviewPage},
      {-1, 0, LeftSidePropSheet::kScanPreviewPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    runStartAction(11, c.value, [&](UiDriver& ui, HWND window, DrivenMainDlg& dialog) {
      EXPECT_EQ(settled(ui, window, dialog).right, RightSidePropSheet::kTemplateRepeatPage);
      HWND page = nullptr;
      onDialog(window, [&] { page = AIOMainDlgPeer::rightSheet(dialog).m_templateRepeatPage.m_hWnd; });
      ASSERT_NE(page, nullptr);
      HWND list = ui.child(page, kTemplateList);
      auto seen = [&] {
        TemplatesSeen now = templatesShown(ui, list, ui.child(page, kTemplateInfo));
        onDialog(window, [&] { now.left = AIOMainDlgPeer::leftPage(dialog); });
        return now;
      };
      TemplatesSeen before = seen();
      ASSERT_EQ(before.listed, letter);
      EXPECT_EQ(before.chosen, 0);
      EXPECT_EQ(before.left, LeftSidePropSheet::kScanPreviewPage);
      // The script's timer (two seconds after the start) ticks.
      platform::user::testing::HeldTimer::letOneTick(window);
      TemplatesSeen after;
      EXPECT_TRUE(ui.waitUntil([&] {
        after = seen();
        return after.left == c.left && after.chosen == c.chosen;
      }));
      EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
      after = seen();
      EXPECT_EQ(after.listed, letter);
      EXPECT_EQ(after.chosen, c.chosen);
      EXPECT_EQ(after.info, letter[static_cast<std::size_t>(c.chosen)]);
      EXPECT_EQ(after.left, c.left);
      int right = -1;
      onDialog(window, [&] { right = AIOMainDlgPeer::rightPage(dialog); });
      EXPECT_EQ(right, RightSidePropSheet::kTemplateRepeatPage);
    });
  }
}

// The screen tester's start action on start page 45: the album page takes
// the script's number as a paper of its photo list and a template of that
// paper (0-84 Letter's, 85-163 A4's ...), chooses both and builds the
// template in the album; a number past the list's templates changes
// nothing.
TEST_F(AIOMainDlgStartTest, TheScriptsStartActionChoosesTheAlbumsPaperAndTemplateByIndex) {
  // English, in inches: the pages start on Letter.
  ASSERT_NO_FATAL_FAILURE(center::app::testing::setUserLocale("00000409"));
  constexpr int kTemplateList = 2076, kPaperList = 2088, kDescription = 2092;
  const std::vector<std::string> letter = {"One large and two small photos", "Two photos on Letter",
                                           "Photo with a caption", "Four photos"};
  const std::vector<std::string> a4 = {"Two photos on A4", "A4 photo with a caption"};
  const struct {
    int value;
    bool chooses;
    int paper;
    const std::vector<std::string>* listed;
    int chosen;
    int frames;
  } cases[] = {
      {3, true, 0, &letter, 3, 4},
      {1, true, 0, &letter, 1, 2},
      {85, true, 1, &a4, 0, 2},
      {86, true, 1, &a4, 1, 2},
      {225, false, 0, nullptr, 0, 0},
      {-1, false, 0, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    runStartAction(45, c.value, [&](UiDriver& ui, HWND window, DrivenMainDlg& dialog) {
      EXPECT_EQ(settled(ui, window, dialog).right, RightSidePropSheet::kAlbumPage);
      HWND page = nullptr;
      onDialog(window, [&] { page = AIOMainDlgPeer::rightSheet(dialog).m_albumPage.m_hWnd; });
      ASSERT_NE(page, nullptr);
      HWND list = ui.child(page, kTemplateList);
      auto seen = [&] {
        TemplatesSeen now = templatesShown(ui, list, ui.child(page, kDescription));
        now.paper = ui.selection(ui.child(page, kPaperList));
        onDialog(window, [&] { now.frames = AIOMainDlgPeer::rightSheet(dialog).m_albumPage.GetAlbum().GetNumberOfFrames(); });
        return now;
      };
      // (Before a template is chosen the page shows its introduction.)
      const TemplatesSeen before = seen();
      EXPECT_EQ(before.paper, 0);
      platform::user::testing::HeldTimer::letOneTick(window);
      TemplatesSeen after;
      if (c.chooses)
        EXPECT_TRUE(ui.waitUntil([&] {
          after = seen();
          return after.paper == c.paper && after.chosen == c.chosen && after.frames == c.frames;
        }));
      EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
      after = seen();
      if (!c.chooses) {
        EXPECT_EQ(after.paper, before.paper);
        EXPECT_EQ(after.listed, before.listed);
        EXPECT_EQ(after.chosen, before.chosen);
        EXPECT_EQ(after.info, before.info);
        EXPECT_EQ(after.frames, before.frames);
        return;
      }
      EXPECT_EQ(after.paper, c.paper);
      EXPECT_EQ(after.listed, *c.listed);
      EXPECT_EQ(after.chosen, c.chosen);
      EXPECT_EQ(after.info, (*c.listed)[static_cast<std::size_t>(c.chosen)]);
      EXPECT_EQ(after.frames, c.frames);
    });
  }
}

// Start page 25 opens the tools dialog over the center, which is left on
// its plain start once the dialog is closed.
TEST_F(AIOMainDlgStartTest, TheToolsStartPageOpensTheHelpAndMaintenanceDialog) {
  DrivenMainDlg dialog;
  dialog.SetStartPage(25, "");
  run(dialog, [&](UiDriver& ui, HWND window) {
    HWND tools = ui.waitFor(Query::ofClass("#32770").withText("Tools and Maintenance"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(::GetWindow(tools, GW_OWNER), window);
    ASSERT_TRUE(ui.click(ui.child(tools, CHelpMaintenanceDlg::kClose)));
    ASSERT_TRUE(ui.waitUntilGone(tools));
    const Seen seen = settled(ui, window, dialog);
    EXPECT_FALSE(seen.fileView);
    EXPECT_EQ(seen.right, 0);
  });
}

}  // namespace
