// The file preview page as a person uses it, in a sheet of the program's
// main window as the left-side sheet holds it, on the center's resources,
// over folders of real photos (PNG, JPEG, TIFF) in the root: the start
// folder with its first picture chosen, folders opened and left with Back
// (a history of 20 that skips deleted folders) and Home, the keyboard, the
// zoom slider, the links, the new folder, rename and delete commands with
// their messages, the two context menus and the start-folder settings they
// write, and the folder pane link as the main dialog's state says. The
// test's main window plays the main dialog's part.
#include "center/app/pages/FilePreviewPage.h"

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/CopyToControlDlg.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/Pictures.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace file_preview_page_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using Strings = std::vector<std::string>;

constexpr UINT kFolderPaneState = 1544, kSelectionCountChanged = 1536;
constexpr char kPhotos[] = "C:\\photos";

enum Control : int {
  kList = 1004,
  kFolderName = 2005,
  kTitle = 2006,
  kNewFolderLink = 1019,
  kRenameLink = 1020,
  kDeleteLink = 1021,
  kEditLink = 1022,
  kFolderPaneLink = 1023,
  kSelectAllLink = 1024,
  kDeselectAllLink = 1025,
  kBackButton = 1010,
  kHomeButton = 1011,
  kRefreshButton = 2018,
  kSlider = 2129,
};

// The program's main window in the main dialog's part: it answers the
// folder pane's state and keeps what the page asks of it.
class MainWindowDouble : public CWnd, public FilePreviewOwner {
 public:
  void ShowFolderPane(BOOL show) override { paneRequests.push_back(show != FALSE); }
  void SuspendShellEvents() override { ++suspended; }

  LRESULT paneState = 0;
  std::vector<bool> paneRequests;
  int suspended = 0;
  std::vector<WPARAM> counts;
  Strings treeFolders;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    static const UINT refreshTree = RegisterWindowMessageA("RefreshTreeCtrl");
    if (message == kFolderPaneState) return paneState;
    if (message == kSelectionCountChanged) {
      counts.push_back(wParam);
      return 0;
    }
    if (message == refreshTree) {
      treeFolders.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  return file.substr(0, file.rfind('\\') + 1);
}

// The file view's main page of the right-side sheet, with its copy panel
// (no windows: the page asks only for the panel's size).
class FileMainPageDouble : public AIORSPropertyPage {
 public:
  FileMainPageDouble() : AIORSPropertyPage(152u) {}
  CopyToControlDlg* GetCopyPanel() override { return &copyPanel; }
  CopyToControlDlg copyPanel;
};

// The right-side sheet as the page asks it: page 1 is the file view's.
struct RightSheetDouble {
  RightSheetDouble() {
    sheet.AddPage(&mainPage);
    sheet.AddPage(&fileMainPage);
  }
  CPropertySheet sheet;
  AIORSPropertyPage mainPage{132u};
  FileMainPageDouble fileMainPage;
};

// The page in the program's main window, on a thread of its own whose
// loop lets the windows' objects see their messages first, as the
// program's own loop does (the page's keyboard handling lives there).
// Posted to the page's thread: answered by its own loop only, so its
// answer tells that what the thread was doing before has ended.
constexpr UINT kLoopMark = WM_APP + 0x2F1;

struct PageRun {
  HMODULE resources = nullptr;
  HANDLE backInLoop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::unique_ptr<CWinThread> program;
  MainWindowDouble main;
  CPropertySheet sheet;
  FilePreviewPage page;
  std::thread thread;
  DWORD threadId = 0;

  explicit PageRun(LRESULT paneState, CPropertySheet* rightSheet = nullptr) {
    main.paneState = paneState;
    page.m_pRightSheet = rightSheet;
    std::mutex mutex;
    std::condition_variable ready;
    bool started = false;
    thread = std::thread([&] {
      MSG message{};
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
      resources = LoadLibraryExA((programFolder() + "pnqtaior.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (resources) AfxSetResourceHandle(resources);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(20, 20, 620, 560), nullptr, 0);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      if (page.m_hWnd) {
        CRect place;
        page.GetWindowRect(&place);
        sheet.SetWindowPos(nullptr, 0, 0, place.Width(), place.Height(), SWP_NOZORDER);
        page.MoveWindow(0, 0, place.Width(), place.Height(), FALSE);
      }
      main.UpdateWindow();
      {
        std::lock_guard guard(mutex);
        threadId = GetCurrentThreadId();
        started = true;
      }
      ready.notify_all();
      while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kLoopMark) {
          SetEvent(backInLoop);
          continue;
        }
        // The program object goes before the loop ends.
        if (program && program->PreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    });
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return started; });
  }
  ~PageRun() {
    if (main.m_hWnd) {
      runOnWindowThread(
          main.m_hWnd,
          [&] {
            sheet.DestroyWindow();
            main.DestroyWindow();
            program.reset();
            AfxSetResourceHandle(AfxGetInstanceHandle());
          },
          60000);
    }
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    thread.join();
    if (resources) FreeLibrary(resources);
    CloseHandle(backInLoop);
  }
};

void storeCenterValue(const char* name, const BYTE* data, DWORD size, DWORD type) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write(name, data, size, type);
}

std::string storedText(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  char text[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  try {
    registry.Open(nullptr, "AIO", 0, KEY_READ);
    registry.Read(reinterpret_cast<BYTE*>(text), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return "(none)";
  }
  return text;
}

DWORD storedDword(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 0;
  DWORD size = sizeof value;
  try {
    registry.Open(nullptr, "AIO", 0, KEY_READ);
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return 0xFFFFFFFF;
  }
  return value;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string in(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

class FilePreviewPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Photos of the three formats and two folders in the start folder.
    ASSERT_TRUE(CreateDirectoryA(kPhotos, nullptr));
    ASSERT_TRUE(center::testing::writePicture(in(kPhotos, "beach.png"), 160, 120, 96, platform::ImageFormat::Png));
    ASSERT_TRUE(center::testing::writePicture(in(kPhotos, "hills.jpg"), 160, 120, 96, platform::ImageFormat::Jpeg));
    ASSERT_TRUE(center::testing::writePicture(in(kPhotos, "sunset.tif"), 160, 120, 96, platform::ImageFormat::Tiff));
    for (const char* folder : {"album", "trip"}) ASSERT_TRUE(CreateDirectoryA(in(kPhotos, folder).c_str(), nullptr));
    ASSERT_TRUE(center::testing::writePicture(in(in(kPhotos, "trip"), "harbour.png"), 160, 120, 96,
                                              platform::ImageFormat::Png));
    storeStartFolder();
  }
  static void storeStartFolder() {
    const std::string start = kPhotos;
    storeCenterValue("DefaultDir", reinterpret_cast<const BYTE*>(start.c_str()), static_cast<DWORD>(start.size() + 1),
                     REG_SZ);
  }
  void TearDown() override {
    finish();
    run.reset();
  }

  // The page, once its first tick showed the start folder.
  void open(LRESULT paneState = 2, CPropertySheet* rightSheet = nullptr) {
    run = std::make_unique<PageRun>(paneState, rightSheet);
    ASSERT_NE(run->resources, nullptr) << "the center's resources beside the test";
    ASSERT_NE(run->page.m_hWnd, nullptr);
    window = run->page.m_hWnd;
    ASSERT_TRUE(ui.waitUntil([&] { return ask<int>([&] { return page().m_bInitialLoadPending; }) == 0; }));
  }
  FilePreviewPage& page() { return run->page; }
  MainWindowDouble& main() { return run->main; }
  void onPage(const std::function<void()>& work) { ASSERT_TRUE(runOnWindowThread(window, work, 60000)); }
  template <class Result>
  Result ask(const std::function<Result()>& work) {
    Result result{};
    onPage([&] { result = work(); });
    return result;
  }
  HWND control(int id) { return ::GetDlgItem(window, id); }
  HWND list() { return control(kList); }
  Strings items() { return ui.items(list()); }
  std::string folderShown() {
    return ask<std::string>([&] { return std::string(page().GetFileList().GetCurrentDir()); });
  }
  std::vector<int> selected() {
    return ask<std::vector<int>>([&] {
      std::vector<int> chosen;
      CGUIListCtrl& files = page().GetFileList();
      for (int item = 0; item < files.GetItemCount(); ++item)
        if (files.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) chosen.push_back(item);
      return chosen;
    });
  }
  bool disabled(int id) { return (::GetWindowLongA(control(id), GWL_STYLE) & WS_DISABLED) != 0; }
  // The middle of an item's picture, in the list (scrolled into view).
  POINT itemPoint(int item) {
    return ask<POINT>([&] {
      page().GetFileList().EnsureVisible(item, FALSE);
      RECT rect{};
      rect.left = LVIR_ICON;
      page().GetFileList().SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
      return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    });
  }
  // A point of the list that no item covers.
  POINT emptyPoint() {
    return ask<POINT>([&] {
      CRect client;
      page().GetFileList().GetClientRect(&client);
      return POINT{client.right - 6, client.bottom - 6};
    });
  }
  void clickItem(int item) { ASSERT_TRUE(ui.clickAt(list(), itemPoint(item))); }
  // `nudge` moves the click off the place of the last one (two clicks there
  // in a row would make a double click).
  void clickControl(int id, int nudge = 0) {
    const RECT place = ui.screenRect(control(id));
    ASSERT_TRUE(ui.clickAt(control(id), POINT{(place.right - place.left) / 2 + nudge, (place.bottom - place.top) / 2}));
  }
  // Waits until the page's thread is back in its own loop. While the list
  // reloads or redraws its items it waits for its worker and handles the
  // messages sent to it meanwhile, so input is taken (and a test's own call
  // may run) before the command it gave has ended.
  void backInLoop() {
    ASSERT_TRUE(PostThreadMessageA(run->threadId, kLoopMark, 0, 0));
    ASSERT_EQ(WaitForSingleObject(run->backInLoop, 60000), WAIT_OBJECT_0);
  }
  // Clicks a button whose command shows another folder, to its end.
  void clickThrough(int id, int nudge = 0) {
    clickControl(id, nudge);
    backInLoop();
  }
  std::string loaded(UINT id) {
    return ask<std::string>([&] {
      CString text;
      text.LoadString(id);
      return std::string(text);
    });
  }
  // Starts an action that opens a modal window on the page's thread; the
  // window it shows is returned (the action ends once it is answered).
  HWND whileShown(const std::function<void()>& action, const Query& query) {
    pending = std::thread(action);
    return ui.waitFor(query);
  }
  // Waits for the action, then for the page's thread to have left it.
  void finish() {
    if (!pending.joinable()) return;
    pending.join();
    // The modal windows the actions open are gone, and what their closing
    // posted (a menu's command) is handled.
    EXPECT_TRUE(ui.waitUntil([&] {
      return !ui.find(Query::ofText("New Folder")) && !ui.find(Query::ofText("Delete")) &&
             !ui.find(Query::ofClass("#32768"));
    }));
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
  }
  // The list's items once the page's thread has finished what it does
  // after a modal window (or the wait's limit).
  Strings itemsOnceThey(const Strings& expected) {
    ui.waitUntil([&] { return items() == expected; });
    return items();
  }
  HWND nameDialog() { return ui.waitFor(Query::ofText("New Folder")); }
  // Types a name in the new folder's dialog and clicks OK.
  void typeName(HWND dialog, const std::string& name) {
    HWND edit = ui.child(dialog, 2007);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(ui.focusOn(edit));
    ASSERT_TRUE(ui.type(edit, name));
    ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  }
  // The shown menu's state of a command (MF_GRAYED, MF_CHECKED bits).
  static UINT menuState(HWND menuWindow, UINT id) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    return GetMenuState(menu, id, MF_BYCOMMAND);
  }

  UiDriver ui;
  std::unique_ptr<PageRun> run;
  HWND window = nullptr;
  std::thread pending;
};

// ------------------------------------------------------------ start

TEST_F(FilePreviewPageTest, TheStartFolderShowsItsPhotosAndFoldersWithTheFirstPictureChosen) {
  open();
  EXPECT_EQ(folderShown(), "C:\\photos\\");
  EXPECT_EQ(items(), (Strings{"beach", "hills", "sunset", "album", "trip"}));
  EXPECT_EQ(ui.text(control(kTitle)), "C:\\photos");
  EXPECT_EQ(ui.text(control(kFolderName)), "photos");
  EXPECT_EQ(selected(), std::vector<int>{0});
  // A file is chosen: rename, delete and edit are offered; no history yet.
  EXPECT_FALSE(disabled(kRenameLink));
  EXPECT_FALSE(disabled(kDeleteLink));
  EXPECT_FALSE(disabled(kEditLink));
  EXPECT_TRUE(disabled(kBackButton));
  EXPECT_EQ(ui.text(control(kFolderPaneLink)), loaded(3839));
  // The page asks to hide the folder pane once the folder is shown.
  EXPECT_EQ(ask<std::vector<bool>>([&] { return main().paneRequests; }), std::vector<bool>{false});
  EXPECT_TRUE(ui.isVisible(control(kSlider)));
  EXPECT_FALSE(ui.isVisible(control(kSelectAllLink)));

  // The chosen paths, as the main dialog hands them on.
  clickItem(1);
  CString files;
  onPage([&] { page().GetSelectedFiles(files, 1); });
  EXPECT_EQ(std::string(files.GetString(), files.GetLength()), std::string("C:\\photos\\hills.jpg") + '\0');
  // The list's count of chosen images reaches the main window.
  EXPECT_EQ(ask<std::vector<WPARAM>>([&] { return main().counts; }).back(), 1u);
  // A folder chosen: no edit, and no files handed on.
  clickItem(3);
  EXPECT_TRUE(disabled(kEditLink));
  EXPECT_FALSE(disabled(kRenameLink));
  onPage([&] { page().GetSelectedFiles(files, 0); });
  EXPECT_TRUE(files.IsEmpty());
  EXPECT_EQ(ask<std::vector<WPARAM>>([&] { return main().counts; }).back(), 0u);
  // Nothing chosen: none of the three.
  ASSERT_TRUE(ui.clickAt(list(), emptyPoint()));
  EXPECT_EQ(selected(), std::vector<int>{});
  for (int link : {kRenameLink, kDeleteLink, kEditLink}) EXPECT_TRUE(disabled(link)) << link;
}

// ------------------------------------------------------------ folders

TEST_F(FilePreviewPageTest, ADoubleClickedFolderOpensAndBackAndHomeReturn) {
  open();
  ASSERT_TRUE(ui.doubleClickAt(list(), itemPoint(4)));
  EXPECT_EQ(folderShown(), "C:\\photos\\trip\\");
  EXPECT_EQ(items(), Strings{"harbour"});
  EXPECT_EQ(ui.text(control(kTitle)), "C:\\photos\\trip");
  EXPECT_EQ(ui.text(control(kFolderName)), "trip");
  EXPECT_EQ(selected(), std::vector<int>{0});
  EXPECT_FALSE(disabled(kBackButton));
  // Opening a folder tells the folder tree.
  EXPECT_EQ(ask<Strings>([&] { return main().treeFolders; }), Strings{"C:\\photos\\trip"});

  clickThrough(kBackButton);
  EXPECT_EQ(folderShown(), "C:\\photos\\");
  EXPECT_EQ(ui.text(control(kFolderName)), "photos");
  EXPECT_TRUE(disabled(kBackButton));
  EXPECT_EQ(ask<HWND>([] { return ::GetFocus(); }), control(kHomeButton));

  // Home shows the start folder from anywhere and tells the tree.
  onPage([&] { page().OnFolderChanged(CString(in(kPhotos, "album").c_str()), FALSE); });
  EXPECT_EQ(folderShown(), "C:\\photos\\album\\");
  clickThrough(kHomeButton);
  EXPECT_EQ(folderShown(), "C:\\photos\\");
  EXPECT_EQ(ask<Strings>([&] { return main().treeFolders; }).back(), "C:\\photos");
  EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), 2);
}

TEST_F(FilePreviewPageTest, TheHistoryKeepsTheTwentyLatestFoldersAndBackSkipsDeletedOnes) {
  for (int n = 0; n < 22; ++n) ASSERT_TRUE(CreateDirectoryA(in(kPhotos, "f" + std::to_string(n)).c_str(), nullptr));
  open();
  // 22 folder changes: the first two folders left drop out.
  for (int n = 0; n < 22; ++n)
    onPage([&] { page().OnFolderChanged(CString(in(kPhotos, "f" + std::to_string(n)).c_str()), FALSE); });
  EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), 20);
  EXPECT_EQ(ask<std::string>([&] { return std::string(page().GetHistoryEntry(0)); }), "C:\\photos\\f1\\");
  EXPECT_EQ(ask<std::string>([&] { return std::string(page().GetHistoryEntry(19)); }), "C:\\photos\\f20\\");

  // Another program removes the two folders shown last before f21.
  for (const char* gone : {"f20", "f19"}) ASSERT_TRUE(RemoveDirectoryA(in(kPhotos, gone).c_str()));
  clickThrough(kBackButton);
  EXPECT_EQ(folderShown(), "C:\\photos\\f18\\");
  EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), 17);
  EXPECT_FALSE(disabled(kBackButton));

  // With every remembered folder gone, Back shows no folder name, turns
  // itself off and gives the focus to Home.
  for (int n = 1; n <= 18; ++n) ASSERT_TRUE(RemoveDirectoryA(in(kPhotos, "f" + std::to_string(n)).c_str()));
  clickThrough(kBackButton, 6);
  EXPECT_EQ(ui.text(control(kFolderName)), "");
  EXPECT_EQ(ui.text(control(kTitle)), "");
  EXPECT_TRUE(disabled(kBackButton));
  EXPECT_EQ(ask<HWND>([] { return ::GetFocus(); }), control(kHomeButton));
  EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), 0);
}

// ------------------------------------------------------------ keyboard

TEST_F(FilePreviewPageTest, EnterAndSpaceOpenAFolderOrEditAPictureAndBackspaceGoesBackOnlyFromAFolder) {
  open();
  platform::shell::clearRequests();
  ASSERT_TRUE(ui.focusOn(list()));
  // Enter on a picture opens it in the photo editor.
  ASSERT_TRUE(ui.pressKey(list(), VK_RETURN));
  auto requests = platform::shell::requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].file.find("nuvelpe.exe"), std::string::npos);
  EXPECT_EQ(requests[0].parameters, "\"C:\\photos\\beach.png\"");
  // Backspace on a picture does nothing (no history either).
  ASSERT_TRUE(ui.pressKey(list(), VK_BACK));
  EXPECT_EQ(folderShown(), "C:\\photos\\");

  // Space on a folder opens it.
  clickItem(4);
  ASSERT_TRUE(ui.pressKey(list(), VK_SPACE));
  EXPECT_EQ(folderShown(), "C:\\photos\\trip\\");
  // Backspace on a picture there does nothing ...
  ASSERT_TRUE(ui.pressKey(list(), VK_BACK));
  EXPECT_EQ(folderShown(), "C:\\photos\\trip\\");
  // ... on a folder it goes back.
  ASSERT_TRUE(CreateDirectoryA(in(in(kPhotos, "trip"), "day1").c_str(), nullptr));
  clickControl(kRefreshButton);
  ASSERT_EQ(itemsOnceThey({"harbour", "day1"}), (Strings{"harbour", "day1"}));
  clickItem(1);
  ASSERT_TRUE(ui.pressKey(list(), VK_BACK));
  EXPECT_EQ(folderShown(), "C:\\photos\\");
  EXPECT_EQ(platform::shell::requests().size(), 1u);
}

// Enter on a command link runs its command; on another control of the page
// it does nothing.
TEST_F(FilePreviewPageTest, EnterOnACommandLinkRunsItsCommand) {
  open();
  for (const auto& [link, title] :
       std::vector<std::pair<int, std::string>>{{kNewFolderLink, "New Folder"}, {kDeleteLink, "Delete"}}) {
    SCOPED_TRACE(title);
    ASSERT_TRUE(ui.focusOn(control(link)));
    const HWND focused = control(link);
    HWND dialog = whileShown([&] { ui.pressKey(focused, VK_RETURN); }, Query::ofText(title));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.click(ui.child(dialog, link == kNewFolderLink ? IDCANCEL : 2135)));
    finish();
  }
  ASSERT_TRUE(ui.focusOn(control(kRefreshButton)));
  ASSERT_TRUE(ui.pressKey(control(kRefreshButton), VK_RETURN));
  EXPECT_EQ(ui.find(Query::ofText("New Folder")), nullptr);
  EXPECT_EQ(ui.find(Query::ofText("Delete")), nullptr);
  EXPECT_TRUE(exists(in(kPhotos, "beach.png")));
}

TEST_F(FilePreviewPageTest, AnyKeyOnTheListWithNothingChosenChoosesTheFirstItem) {
  open();
  ASSERT_TRUE(ui.clickAt(list(), emptyPoint()));
  ASSERT_EQ(selected(), std::vector<int>{});
  ASSERT_TRUE(ui.pressKey(list(), VK_TAB));
  EXPECT_EQ(selected(), std::vector<int>{0});
  EXPECT_FALSE(disabled(kEditLink));
}

// ------------------------------------------------------------ zoom

TEST_F(FilePreviewPageTest, TheSliderPositionsGiveTheZoomLevels) {
  open();
  // The list starts at 114: position 1.
  EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetZoomLevel(); }), 114);
  EXPECT_EQ(static_cast<int>(SendMessageA(control(kSlider), TBM_GETPOS, 0, 0)), 1);
  const struct {
    UINT key;
    int position;
    UINT zoom;
  } steps[] = {{VK_HOME, 0, 260}, {VK_DOWN, 1, 114}, {VK_DOWN, 2, 66}, {VK_DOWN, 3, 44}, {VK_END, 4, 4}};
  ASSERT_TRUE(ui.focusOn(control(kSlider)));
  for (const auto& step : steps) {
    ASSERT_TRUE(ui.pressKey(control(kSlider), step.key));
    backInLoop();
    EXPECT_EQ(static_cast<int>(SendMessageA(control(kSlider), TBM_GETPOS, 0, 0)), step.position);
    EXPECT_EQ(ask<UINT>([&] { return page().GetFileList().GetZoomLevel(); }), step.zoom) << step.position;
  }
  // Zoom 4 is the details view.
  EXPECT_EQ(ask<DWORD>([&] { return page().GetFileList().GetViewType(); }), static_cast<DWORD>(LVS_REPORT));
  for (const auto& [zoom, position] :
       std::vector<std::pair<UINT, int>>{{260, 0}, {114, 1}, {66, 2}, {44, 3}, {4, 4}, {100, 1}})
    EXPECT_EQ(FilePreviewPage::PositionOfZoom(zoom), position) << zoom;
}

// ------------------------------------------------------------ commands

TEST_F(FilePreviewPageTest, ANewFolderIsMadeInTheShownFolderAndBadNamesAreAskedAgain) {
  open();
  // Trailing dots go.
  HWND dialog = whileShown([&] { clickControl(kNewFolderLink); }, Query::ofText("New Folder"));
  ASSERT_NE(dialog, nullptr);
  typeName(dialog, "Holiday...");
  finish();
  EXPECT_TRUE(ui.waitUntil([&] { return exists(in(kPhotos, "Holiday")); }));
  EXPECT_EQ(itemsOnceThey({"beach", "hills", "sunset", "album", "Holiday", "trip"}),
            (Strings{"beach", "hills", "sunset", "album", "Holiday", "trip"}));

  // A separator or an existing name: the dialog's own message, and it
  // stays; only dots: the page's message, then the dialog again. Cancel
  // ends.
  const struct {
    const char* name;
    UINT text;
  } refused[] = {{"...", 2181}, {"..\\outside", 3891}, {"a/b", 3891}, {"album", 2224}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    dialog = whileShown([&] { clickControl(kNewFolderLink); }, Query::ofText("New Folder"));
    ASSERT_NE(dialog, nullptr);
    typeName(dialog, c.name);
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), loaded(c.text));
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    dialog = nameDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    finish();
  }
  EXPECT_FALSE(exists("C:\\outside"));
  EXPECT_FALSE(exists(in(kPhotos, "a")));
  EXPECT_EQ(items(), (Strings{"beach", "hills", "sunset", "album", "Holiday", "trip"}));

  // A folder where nothing may be made (the test's own in the program's
  // folder, a few files where the program's holds the whole build's): the
  // access message, and no second dialog.
  const std::string own = programFolder();
  ASSERT_EQ(own.rfind("C:\\Program Files\\PNQT\\", 0), 0u) << own;
  onPage([&] { page().OnFolderChanged(CString(own.c_str()), FALSE); });
  ASSERT_EQ(folderShown(), own);
  dialog = whileShown([&] { clickControl(kNewFolderLink); }, Query::ofText("New Folder"));
  ASSERT_NE(dialog, nullptr);
  typeName(dialog, "mine");
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box), loaded(2158));
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  finish();
  EXPECT_EQ(ui.find(Query::ofText("New Folder")), nullptr);
  EXPECT_FALSE(exists(own + "mine"));
}

TEST_F(FilePreviewPageTest, AReadOnlyItemIsNotRenamedAndAnotherIsRenamedInPlace) {
  ASSERT_TRUE(SetFileAttributesA(in(kPhotos, "hills.jpg").c_str(), FILE_ATTRIBUTE_READONLY));
  open();
  clickItem(1);
  pending = std::thread([&] { clickControl(kRenameLink); });
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box), loaded(2203));
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  finish();
  EXPECT_EQ(ask<LRESULT>([&] { return page().GetFileList().SendMessage(LVM_GETEDITCONTROL); }), 0);
  EXPECT_TRUE(exists(in(kPhotos, "hills.jpg")));

  clickItem(0);
  clickControl(kRenameLink);
  const HWND edit =
      reinterpret_cast<HWND>(ask<LRESULT>([&] { return page().GetFileList().SendMessage(LVM_GETEDITCONTROL); }));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(ui.type(edit, "shore"));
  ASSERT_TRUE(ui.pressKey(edit, VK_RETURN));
  EXPECT_TRUE(ui.waitUntil([&] { return exists(in(kPhotos, "shore.png")); }));
  EXPECT_FALSE(exists(in(kPhotos, "beach.png")));
}

// A folder marked read-only keeps its name with the folder's own message,
// whichever way the rename is asked for; another folder is renamed in place.
TEST_F(FilePreviewPageTest, AReadOnlyFolderIsNotRenamedAndAnotherIsRenamedInPlace) {
  ASSERT_TRUE(SetFileAttributesA(in(kPhotos, "album").c_str(), FILE_ATTRIBUTE_READONLY));
  open();
  const struct {
    const char* how;
    std::function<void()> rename;
  } ways[] = {
      {"the link", [&] { pending = std::thread([&] { clickControl(kRenameLink); }); }},
      {"the item's menu",
       [&] {
         const POINT point = itemPoint(3);
         HWND menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), point)); }, Query::ofClass("#32768"));
         ASSERT_NE(menu, nullptr);
         ASSERT_TRUE(ui.chooseMenuItem(menu, 2083));
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    clickItem(3);
    way.rename();
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), loaded(2201));
    EXPECT_NE(loaded(2201), loaded(2203));
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    finish();
    EXPECT_EQ(ask<LRESULT>([&] { return page().GetFileList().SendMessage(LVM_GETEDITCONTROL); }), 0);
    EXPECT_EQ(items(), (Strings{"beach", "hills", "sunset", "album", "trip"}));
  }
  EXPECT_EQ(GetFileAttributesA(in(kPhotos, "album").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);

  clickItem(4);
  clickControl(kRenameLink);
  const HWND edit =
      reinterpret_cast<HWND>(ask<LRESULT>([&] { return page().GetFileList().SendMessage(LVM_GETEDITCONTROL); }));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(ui.type(edit, "journey"));
  ASSERT_TRUE(ui.pressKey(edit, VK_RETURN));
  EXPECT_TRUE(ui.waitUntil([&] { return exists(in(kPhotos, "journey")); }));
  EXPECT_FALSE(exists(in(kPhotos, "trip")));
  EXPECT_TRUE(exists(in(in(kPhotos, "journey"), "harbour.png")));
}

TEST_F(FilePreviewPageTest, DeleteAsksFirstAndOnYesTheChosenFilesGoToTheRecycleFolder) {
  open();
  clickItem(2);
  // No: everything stays, the list keeps the focus.
  HWND question = whileShown([&] { ASSERT_TRUE(ui.pressKey(list(), VK_DELETE)); }, Query::ofText("Delete"));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(ui.text(ui.child(question, 2138)), "1");
  ASSERT_TRUE(ui.click(ui.child(question, 2135)));
  finish();
  EXPECT_TRUE(exists(in(kPhotos, "sunset.tif")));
  EXPECT_EQ(ask<int>([&] { return main().suspended; }), 0);

  // Yes through the link: the shell's notifications are held off the list
  // first, then the file goes.
  question = whileShown([&] { clickControl(kDeleteLink); }, Query::ofText("Delete"));
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(ui.click(ui.child(question, 2134)));
  finish();
  EXPECT_TRUE(ui.waitUntil([&] { return !exists(in(kPhotos, "sunset.tif")); }));
  EXPECT_EQ(itemsOnceThey({"beach", "hills", "album", "trip"}), (Strings{"beach", "hills", "album", "trip"}));
  EXPECT_EQ(ask<int>([&] { return main().suspended; }), 1);
  Strings recycled;
  for (const auto& item : platform::shell::recycledItems()) recycled.push_back(item.original);
  EXPECT_EQ(recycled, Strings{"C:\\photos\\sunset.tif"});
  // Nothing chosen: a key on the list first chooses the first item, so
  // Delete asks about that one.
  ASSERT_TRUE(ui.clickAt(list(), emptyPoint()));
  ASSERT_EQ(selected(), std::vector<int>{});
  question = whileShown([&] { ASSERT_TRUE(ui.pressKey(list(), VK_DELETE)); }, Query::ofText("Delete"));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(ui.text(ui.child(question, 2138)), "1");
  EXPECT_EQ(selected(), std::vector<int>{0});
  ASSERT_TRUE(ui.click(ui.child(question, 2135)));
  finish();
  EXPECT_TRUE(exists(in(kPhotos, "beach.png")));
  EXPECT_EQ(ask<HWND>([] { return ::GetFocus(); }), list());
}

// ------------------------------------------------------------ menus

TEST_F(FilePreviewPageTest, TheListsMenuGreysWhatTheClickedPlaceCannotTake) {
  open();
  const UINT itemCommands[] = {3778, 3780, 2083, 2084, 2086};
  const struct {
    const char* what;
    std::function<POINT()> where;
    bool items;
    bool edit;
  } cases[] = {
      {"a picture", [&] { return itemPoint(1); }, true, true},
      {"a folder", [&] { return itemPoint(3); }, true, false},
      {"empty space", [&] { return emptyPoint(); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT point = c.where();
    HWND menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), point)); }, Query::ofClass("#32768"));
    ASSERT_NE(menu, nullptr);
    for (UINT id : itemCommands) {
      const bool expected = id == 2086 ? c.edit : c.items;
      EXPECT_EQ((menuState(menu, id) & MF_GRAYED) == 0, expected) << id;
    }
    // Nothing on the clipboard to paste; the options show their state.
    EXPECT_NE(menuState(menu, 3779) & MF_GRAYED, 0u);
    EXPECT_EQ(menuState(menu, 2236) & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_EQ(menuState(menu, 2240) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menuState(menu, 3881) & MF_CHECKED, 0u);
    ASSERT_TRUE(ui.closeMenus(menu));
    finish();
  }

  // The extensions item turns them on; the tips item sets the tooltip mode.
  HWND menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), itemPoint(0))); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.chooseMenuItem(menu, 2236));
  finish();
  EXPECT_EQ(itemsOnceThey({"beach.png", "hills.jpg", "sunset.tif", "album", "trip"}),
            (Strings{"beach.png", "hills.jpg", "sunset.tif", "album", "trip"}));
  menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), itemPoint(0))); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menuState(menu, 2236) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  ASSERT_TRUE(ui.chooseMenuItem(menu, 2239));
  finish();
  EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetTipsState(); }), 1);

  // Copy from the menu, then paste into another folder.
  menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), itemPoint(0))); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.chooseMenuItem(menu, 3778));
  finish();
  onPage([&] { page().OnFolderChanged(CString(in(kPhotos, "album").c_str()), FALSE); });
  menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), emptyPoint())); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menuState(menu, 3779) & MF_GRAYED, 0u);
  // An empty folder greys the extensions item.
  EXPECT_NE(menuState(menu, 2236) & MF_GRAYED, 0u);
  ASSERT_TRUE(ui.chooseMenuItem(menu, 3779));
  finish();
  EXPECT_TRUE(ui.waitUntil([&] { return exists(in(in(kPhotos, "album"), "beach.png")); }));
  EXPECT_TRUE(exists(in(kPhotos, "beach.png")));
}

TEST_F(FilePreviewPageTest, InCheckBoxModeAnUncheckedFileGreysTheItemCommands) {
  open();
  onPage([&] { page().EnableCheckBoxes(TRUE); });
  EXPECT_TRUE(ui.isVisible(control(kSelectAllLink)));
  EXPECT_TRUE(ui.isVisible(control(kDeselectAllLink)));
  for (int link : {kRenameLink, kDeleteLink, kEditLink}) EXPECT_FALSE(ui.isVisible(control(link))) << link;
  // Select all checks every picture.
  clickControl(kSelectAllLink);
  EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetCheckboxedSelectedCount(); }), 3);
  clickControl(kDeselectAllLink);
  EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetCheckboxedSelectedCount(); }), 0);
  // Two pictures checked, a third right-clicked: nothing for the items.
  clickItem(0);
  ASSERT_TRUE(ui.clickAt(list(), itemPoint(1)));
  ASSERT_EQ(ask<int>([&] { return page().GetFileList().GetCheckboxedSelectedCount(); }), 2);
  HWND menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), itemPoint(2))); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  for (UINT id : {3778u, 3780u, 2083u, 2084u, 2086u}) EXPECT_NE(menuState(menu, id) & MF_GRAYED, 0u) << id;
  ASSERT_TRUE(ui.closeMenus(menu));
  finish();
  // A checked one right-clicked: the item commands are there.
  menu = whileShown([&] { ASSERT_TRUE(ui.rightClickAt(list(), itemPoint(1))); }, Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  for (UINT id : {3778u, 3780u, 2083u, 2084u}) EXPECT_EQ(menuState(menu, id) & MF_GRAYED, 0u) << id;
  ASSERT_TRUE(ui.closeMenus(menu));
  finish();
  onPage([&] { page().EnableCheckBoxes(FALSE); });
  EXPECT_FALSE(ui.isVisible(control(kSelectAllLink)));
  EXPECT_TRUE(ui.isVisible(control(kRenameLink)));
}

// On a print-kiosk edition the page shows check boxes unless the file
// view's copy panel is open.
TEST_F(FilePreviewPageTest, APrintKioskEditionChoosesFilesWithCheckBoxesUnlessTheCopyPanelIsOpen) {
  const struct {
    bool kiosk;
    int copyPanelSize;
    bool checkBoxes;
  } cases[] = {{true, 2, true}, {true, 3, true}, {true, 1, false}, {false, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kiosk << " " << c.copyPanelSize);
    std::vector<ui::testing::Option> options;
    if (c.kiosk) options.push_back(ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT", "\x01"));
    ui::testing::OptionLibrary edition("pnqtjswr.dll", options);
    // The edition's own center key holds the start folder.
    storeStartFolder();
    RightSheetDouble right;
    right.fileMainPage.copyPanel.SetSize(c.copyPanelSize);
    open(2, &right.sheet);
    EXPECT_EQ(ask<int>([&] { return page().m_bCheckBoxMode; }), c.checkBoxes ? 1 : 0);
    EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetCheckBoxMode(); }), c.checkBoxes ? 1 : 0);
    EXPECT_EQ(ui.isVisible(control(kSelectAllLink)), c.checkBoxes);
    EXPECT_EQ(ui.isVisible(control(kRenameLink)), !c.checkBoxes);
    // In check-box mode the start selects nothing.
    EXPECT_EQ(folderShown(), "C:\\photos\\");
    EXPECT_EQ(selected().empty(), c.checkBoxes);
    run.reset();
  }
}

TEST_F(FilePreviewPageTest, TheHomeButtonsMenuSetsTheFolderTheListStartsIn) {
  open();
  onPage([&] { page().OnFolderChanged(CString(in(kPhotos, "trip").c_str()), FALSE); });
  const RECT home = ui.screenRect(control(kHomeButton));
  HWND menu = whileShown(
      [&] {
        ASSERT_TRUE(
            ui.rightClickAt(control(kHomeButton), POINT{(home.right - home.left) / 2, (home.bottom - home.top) / 2}));
      },
      Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.chooseMenuItem(menu, FilePreviewPage::kSetDefaultFolder));
  finish();
  EXPECT_EQ(storedText("DefaultDir"), "C:\\photos\\trip");
  EXPECT_EQ(storedDword("LastViewedFolder"), 0u);
  // Home now goes there.
  onPage([&] { page().OnFolderChanged(CString(in(kPhotos, "album").c_str()), FALSE); });
  clickThrough(kHomeButton);
  EXPECT_EQ(folderShown(), "C:\\photos\\trip\\");

  menu = whileShown(
      [&] {
        ASSERT_TRUE(
            ui.rightClickAt(control(kHomeButton), POINT{(home.right - home.left) / 2, (home.bottom - home.top) / 2}));
      },
      Query::ofClass("#32768"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.chooseMenuItem(menu, FilePreviewPage::kStartInLastFolder));
  finish();
  EXPECT_EQ(storedDword("LastViewedFolder"), 1u);
}

// ------------------------------------------------------------ folder pane

TEST_F(FilePreviewPageTest, TheFolderPaneLinkFollowsThePanesState) {
  const struct {
    LRESULT state;
    UINT text;
    std::vector<bool> requests;
  } cases[] = {
      // Hidden: the link offers to show it and shows it.
      {2, 3839, {false, true}},
      // Shown: the link offers to hide it and hides it.
      {1, 3840, {false, false}},
      // No pane ever made: the link keeps its text, a click hides.
      {0, 3839, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    open(c.state);
    clickControl(kFolderPaneLink);
    EXPECT_EQ(ui.text(control(kFolderPaneLink)), loaded(c.text));
    EXPECT_EQ(ask<std::vector<bool>>([&] { return main().paneRequests; }), c.requests);
    // The pane's change of a folder is not a step of the history.
    EXPECT_EQ(ask<int>([&] { return page().GetHistoryCount(); }), 0);
    run.reset();
  }
}

// ------------------------------------------------------------ gallery

TEST_F(FilePreviewPageTest, GalleryThePageWithItsPhotos) {
  open();
  const HANDLE ended = ask<HANDLE>([&] { return page().GetFileList().GetPassEndedEvent(); });
  const auto thumbnailsShown = [&] {
    return ask<bool>([&] {
      CGUIListCtrl& files = page().GetFileList();
      for (int item = 0; item < files.GetItemCount(); ++item)
        if (const tagLVDATA* record = files.GetItemRecord(item);
            !(record->status.m_attribute & 0x10) && record->nImage < 2)
          return false;
      return true;
    });
  };
  const DWORD start = GetTickCount();
  while (!thumbnailsShown() && GetTickCount() - start < 30000) WaitForSingleObject(ended, 1000);
  ASSERT_TRUE(thumbnailsShown());
  EXPECT_EQ(galleryPicture(window, "file-preview-page"), Strings{});
}

}  // namespace
}  // namespace file_preview_page_test
