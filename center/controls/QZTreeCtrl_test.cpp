// The folder tree over the root's drives, its desktop folder and network,
// on a page like the center's file pages: the page keeps every folder the
// tree tells it, points its file list there, registers for the shell's
// change notices and passes each on to the tree. A person opens and
// selects folders with the mouse and keys, drops files, and pastes from
// the tree's menu; the tests assert on what the tree shows, what it told
// the page and the files on disk.
#include "center/controls/QZTreeCtrl.h"

#include "center/controls/ControlsModule.h"
#include "center/controls/GUIListCtrl.h"
#include "center/controls/testing/FileListPage.h"
#include "platform/base/base.h"
#include "platform/classlib/ole.h"
#include "platform/com/ole.h"
#include "platform/files/testing/RemovableDrive.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qz_tree_ctrl_test {
namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using Strings = std::vector<std::string>;

constexpr char kDesktopFolder[] = "C:\\Documents and Settings\\User\\Desktop";
constexpr char kNetHood[] = "C:\\Documents and Settings\\User\\NetHood";
constexpr UINT kChangeMessage = WM_APP + 0x40;

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

DWORD sizeOf(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return size;
}

bool makeFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

// The center's file page around the tree: the folders told, the file list
// beside it, and the shell's change notices of every drive passed on (a
// notice of one item names it as both paths).
class TreePage : public CWnd {
 public:
  CQZTreeCtrl tree;
  CGUIListCtrl list;
  std::vector<std::string> told;
  ULONG registration = 0;
  std::unique_ptr<COleDropTarget> dropTarget;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    static const UINT folderSelected = RegisterWindowMessageA("FolderSelected");
    if (message == folderSelected) {
      told.emplace_back(reinterpret_cast<const char*>(lParam));
      return 0;
    }
    if (message == kChangeMessage) {
      const auto* lists = reinterpret_cast<LPCITEMIDLIST const*>(wParam);
      char first[MAX_PATH] = {};
      char second[MAX_PATH] = {};
      if (lists[0]) SHGetPathFromIDListA(lists[0], first);
      if (lists[1]) SHGetPathFromIDListA(lists[1], second);
      tree.RefreshTreeCtrl(first, lists[1] ? second : first, static_cast<int>(lParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The page's drop target over the tree, as the center's pages run it: each
// drag-over step may open the item under the pointer and asks whether it
// takes files; the drop hands the files to the tree.
class TreeDropTarget : public COleDropTarget {
 public:
  explicit TreeDropTarget(CQZTreeCtrl& tree) : tree_(tree) {}
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    return OnDragOver(window, data, keyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point) override {
    TVHITTESTINFO hit{};
    hit.pt = point;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(tree_.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    tree_.WaitAndExpand(item);
    if (!item || !tree_.IsDropAllowed(item)) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    HGLOBAL files = data->GetGlobalData(CF_HDROP);
    if (!files) return FALSE;
    tree_.DropFiles(static_cast<HDROP>(files), point, effect);
    return TRUE;
  }

 private:
  CQZTreeCtrl& tree_;
};

class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    char made[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, made, CSIDL_DESKTOPDIRECTORY, TRUE));
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, made, CSIDL_NETHOOD, TRUE));
    ASSERT_TRUE(makeFolder("C:\\photos"));
    ASSERT_TRUE(makeFolder("C:\\photos\\2006"));
    ASSERT_TRUE(makeFolder("C:\\photos\\2007"));
  }
  void TearDown() override {
    if (page && page->m_hWnd)
      onPage([&] {
        if (page->registration) SHChangeNotifyDeregister(page->registration);
        if (page->dropTarget) page->dropTarget->Revoke();
        page->DestroyWindow();
      });
    thread.reset();
    page.reset();
  }

  // Opens the page with the tree started at `start`.
  void open(const std::string& start, int quiet = 0) {
    page = std::make_unique<TreePage>();
    thread = std::make_unique<WindowThread>([&] {
      // Drags between the page's windows need OLE on the page's thread.
      ASSERT_TRUE(AfxOleInit());
      page->CreateEx(0, nullptr, "Folders", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 420), nullptr, 0);
      ASSERT_TRUE(page->tree.Create(CRect(10, 10, 250, 410), page.get()));
      page->tree.InitTreeCtrl();
      CString folder(start.c_str());
      page->tree.PopulateTreeCtrlAndExpand(folder, quiet);
      // The list after the tree: it stores a default folder of its own
      // when the center key has none.
      page->list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(260, 10, 550, 410), page.get(), 9400);
      page->list.Initialize();
      page->tree.SetFileListPtr(&page->list);
      page->dropTarget = std::make_unique<TreeDropTarget>(page->tree);
      ASSERT_TRUE(page->dropTarget->Register(&page->tree));
      SHChangeNotifyEntry everyDrive{nullptr, TRUE};
      LPITEMIDLIST desktop = nullptr;
      SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop);
      everyDrive.pidl = desktop;
      page->registration = SHChangeNotifyRegister(page->m_hWnd, SHCNRF_InterruptLevel | SHCNRF_ShellLevel,
                                                  SHCNE_ALLEVENTS, kChangeMessage, 1, &everyDrive);
      ILFree(desktop);
    });
    ASSERT_NE(page->m_hWnd, nullptr);
    window = page->tree.m_hWnd;
    ASSERT_NE(window, nullptr);
  }
  void onPage(const std::function<void()>& work) { ASSERT_TRUE(runOnWindowThread(page->m_hWnd, work, 20000)); }
  Strings told() {
    Strings copy;
    onPage([&] { copy = page->told; });
    return copy;
  }
  std::string selectedPath() {
    std::string path;
    onPage([&] { path = page->tree.GetSelectedPath().str(); });
    return path;
  }
  std::string selectedText() {
    std::string text;
    onPage([&] {
      HTREEITEM item = page->tree.GetSelectedItem();
      if (item) text = page->tree.GetItemText(item).str();
    });
    return text;
  }
  // The item of a text under the item of a text (the root for none).
  HTREEITEM itemOf(const std::vector<std::string>& texts) {
    HTREEITEM found = nullptr;
    onPage([&] {
      HTREEITEM at = page->tree.GetRootItem();
      for (const auto& text : texts) {
        HTREEITEM child = page->tree.GetChildItem(at);
        while (child && page->tree.GetItemText(child).str() != text) child = page->tree.GetNextSiblingItem(child);
        at = child;
        if (!at) break;
      }
      found = at;
    });
    return found;
  }
  Strings childrenOf(const std::vector<std::string>& texts) {
    Strings names;
    HTREEITEM parent = itemOf(texts);
    if (!parent) return {"(no item)"};
    onPage([&] {
      for (HTREEITEM child = page->tree.GetChildItem(parent); child; child = page->tree.GetNextSiblingItem(child))
        names.push_back(page->tree.GetItemText(child).str());
    });
    return names;
  }
  // Opens a shown item as a person does: selects it and presses the right arrow.
  void openItem(const std::string& text) {
    ASSERT_TRUE(ui.focusOn(window));
    ASSERT_TRUE(ui.selectText(window, text)) << text;
    ASSERT_TRUE(ui.pressKey(window, VK_RIGHT)) << text;
  }
  POINT centreOf(HTREEITEM item) {
    RECT rect{};
    onPage([&] {
      page->tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      std::memcpy(&rect, &item, sizeof item);
      page->tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    });
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  static void storeDefaultDir(const std::string& folder) {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder.c_str()), static_cast<DWORD>(folder.size() + 1),
                   REG_SZ);
  }

  UiDriver ui;
  std::unique_ptr<TreePage> page;
  std::unique_ptr<WindowThread> thread;
  HWND window = nullptr;
};

TEST_F(FolderTreeTest, OnlyFoldersShowAndNeverTheRecycleBinInternetControlPanelFontsOrHiddenOnes) {
  ASSERT_TRUE(makeFolder(std::string(kDesktopFolder) + "\\Holiday"));
  ASSERT_TRUE(makeFolder("C:\\WINDOWS\\Fonts"));
  ASSERT_TRUE(makeFolder("C:\\secret"));
  ASSERT_TRUE(SetFileAttributesA("C:\\secret", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  // The edition's texts are of the Chinese code page.
  platform::setRootSetting("codepage", "936");
  CString recycled;
  recycled.LoadString(CQZTreeCtrl::kRecycledName);
  ASSERT_FALSE(recycled.IsEmpty());
  ASSERT_TRUE(makeFolder("C:\\" + recycled.str()));
  ASSERT_TRUE(center::testing::writeText("C:\\readme.txt", "a file"));
  ASSERT_TRUE(center::testing::writeText(std::string(kDesktopFolder) + "\\note.txt", "a file"));
  open("C:\\photos");

  EXPECT_EQ(childrenOf({}), (Strings{"Holiday", "My Computer", "My Network Places", "Printers and Faxes"}));
  EXPECT_EQ(childrenOf({"My Computer"}), (Strings{"Local Disk (C:)"}));
  const Strings onC = childrenOf({"My Computer", "Local Disk (C:)"});
  for (const char* shown : {"Documents and Settings", "photos", "WINDOWS"})
    EXPECT_NE(std::find(onC.begin(), onC.end(), shown), onC.end()) << shown;
  for (const std::string& hidden : {std::string("secret"), std::string("readme.txt"), recycled.str()})
    EXPECT_EQ(std::find(onC.begin(), onC.end(), hidden), onC.end()) << hidden;
  openItem("WINDOWS");
  const Strings inWindows = childrenOf({"My Computer", "Local Disk (C:)", "WINDOWS"});
  EXPECT_EQ(std::find(inWindows.begin(), inWindows.end(), "Fonts"), inWindows.end());
  EXPECT_NE(std::find(inWindows.begin(), inWindows.end(), "system32"), inWindows.end());
}

TEST_F(FolderTreeTest, AFolderIsReadOnceUntilItsUpdateIsTold) {
  open("C:\\photos");
  EXPECT_EQ(childrenOf({"My Computer", "Local Disk (C:)", "photos"}), (Strings{"2006", "2007"}));
  // Closed and opened again, it is not read again.
  ASSERT_TRUE(ui.focusOn(window));
  ASSERT_TRUE(ui.selectText(window, "photos"));
  ASSERT_TRUE(ui.pressKey(window, VK_LEFT));
  EXPECT_EQ(ui.items(window).size(), std::size_t{8});
  const std::string later = "C:\\photos\\later";
  onPage([&] {
    // Made behind the page's back: no notice reaches the tree.
    SHChangeNotifyDeregister(page->registration);
    page->registration = 0;
  });
  ASSERT_TRUE(makeFolder(later));
  ASSERT_TRUE(ui.pressKey(window, VK_RIGHT));
  EXPECT_EQ(childrenOf({"My Computer", "Local Disk (C:)", "photos"}), (Strings{"2006", "2007"}));
  // The folder's update reads it anew.
  onPage([&] { page->tree.RefreshTreeCtrl("", "C:\\photos", SHCNE_UPDATEDIR); });
  EXPECT_EQ(childrenOf({"My Computer", "Local Disk (C:)", "photos"}), (Strings{"2006", "2007", "later"}));
}

TEST_F(FolderTreeTest, ItOpensAtTheDefaultFolderAndTellsEveryFolderChosen) {
  const std::string tooLong = "C:\\" + std::string(262, 'x');
  const struct {
    const char* what;
    std::string stored;  // empty: none stored
    std::string opened;
  } cases[] = {
      {"an existing default folder", "C:\\photos\\2007", "C:\\photos\\2007"},
      {"no default folder", "", "C:\\photos"},
      {"a missing default folder", "C:\\gone", "C:\\photos"},
      {"a default folder of 260 characters or more", tooLong, "C:\\photos"},
      {"a file", "C:\\readme.txt", "C:\\photos"},
  };
  ASSERT_TRUE(center::testing::writeText("C:\\readme.txt", "a file"));
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    if (!each.stored.empty()) storeDefaultDir(each.stored);
    open("C:\\photos");
    EXPECT_EQ(told(), Strings{each.opened});
    EXPECT_EQ(selectedPath(), each.opened);
    TearDown();
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    try {
      registry.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS);
      registry.DeleteValue("DefaultDir");
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  // A user without administrator rights reads the center key too.
  storeDefaultDir("C:\\photos\\2006");
  platform::setRootSetting("administrator", "0");
  open("C:\\photos");
  EXPECT_EQ(told(), Strings{"C:\\photos\\2006"});
  TearDown();
  platform::setRootSetting("administrator", "1");
  {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    registry.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.DeleteValue("DefaultDir");
  }
  // Opened quietly, then a person's choices are told.
  open("C:\\photos", 1);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(selectedText(), "photos");
  ASSERT_TRUE(ui.focusOn(window));
  ASSERT_TRUE(ui.pressKey(window, VK_RIGHT));
  ASSERT_TRUE(ui.selectText(window, "2006"));
  ASSERT_TRUE(ui.selectText(window, "Desktop"));
  EXPECT_EQ(told(), (Strings{"C:\\photos\\2006", kDesktopFolder}));
}

TEST_F(FolderTreeTest, SelectTreeItemFindsDrivesTheDesktopFolderNetHoodAndUncPaths) {
  platform::setRootSetting("netshares", "WORKGROUP\\SERVER1\\photos,WORKGROUP\\SERVER1\\scans");
  ASSERT_TRUE(makeFolder(std::string(kDesktopFolder) + "\\Holiday"));
  ASSERT_TRUE(makeFolder(std::string(kDesktopFolder) + "\\Holiday\\Beach"));
  ASSERT_TRUE(makeFolder(std::string(kNetHood) + "\\photos on SERVER1"));
  open("C:\\photos");
  const struct {
    std::string path;
    const char* text;
    std::string selectedPath;
  } cases[] = {
      {"C:\\photos\\2007", "2007", "C:\\photos\\2007"},
      {"C:\\", "Local Disk (C:)", "C:\\"},
      {std::string(kDesktopFolder) + "\\Holiday\\Beach", "Beach", std::string(kDesktopFolder) + "\\Holiday\\Beach"},
      {std::string(kNetHood) + "\\photos on SERVER1", "photos on SERVER1",
       std::string(kNetHood) + "\\photos on SERVER1"},
      {"\\\\SERVER1\\scans", "scans", "\\\\SERVER1\\scans"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.path);
    onPage([&] { page->tree.SelectTreeItem(each.path.c_str(), 0); });
    EXPECT_EQ(selectedText(), each.text);
    EXPECT_EQ(selectedPath(), each.selectedPath);
  }
  onPage([&] {
    EXPECT_EQ(page->tree.GetDomain().str(), "WORKGROUP");
    EXPECT_EQ(page->tree.GetServerName().str(), "SERVER1");
  });
  // Quiet selections: only the opening was told.
  EXPECT_EQ(told(), Strings{"C:\\photos"});
  // Among the children of the selected item, by its display name.
  onPage([&] { page->tree.SelectTreeItem("C:\\photos", 0); });
  onPage([&] { page->tree.SelectTreeItem("C:\\photos\\2006", 1); });
  EXPECT_EQ(selectedText(), "2006");
}

// The page's notices, from the file system and from the shell's
// announcements, reach the tree (each waited for as it shows).
TEST_F(FolderTreeTest, TheChangesOfTheFileSystemReachTheTree) {
  platform::testing::RemovableDrive drive('e');
  ASSERT_TRUE(makeFolder("E:\\DCIM"));
  open("C:\\photos");
  const std::vector<std::string> photos = {"My Computer", "Local Disk (C:)", "photos"};
  auto shows = [&](const std::vector<std::string>& at, const Strings& expected) {
    return ui.waitUntil([&] { return childrenOf(at) == expected; });
  };
  ASSERT_TRUE(makeFolder("C:\\photos\\new"));
  EXPECT_TRUE(shows(photos, {"2006", "2007", "new"}));
  ASSERT_TRUE(MoveFileA("C:\\photos\\new", "C:\\photos\\2008"));
  EXPECT_TRUE(shows(photos, {"2006", "2007", "2008"}));
  ASSERT_TRUE(RemoveDirectoryA("C:\\photos\\2008"));
  EXPECT_TRUE(shows(photos, {"2006", "2007"}));
  ASSERT_TRUE(SetFileAttributesA("C:\\photos\\2007", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(shows(photos, {"2006"}));
  ASSERT_TRUE(SetFileAttributesA("C:\\photos\\2007", FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(shows(photos, {"2006", "2007"}));
  // Drives come and go.
  ASSERT_TRUE(platform::testing::makeDrive('f'));
  EXPECT_TRUE(shows({"My Computer"}, {"Local Disk (C:)", "Removable Disk (E:)", "Local Disk (F:)"}));
  ASSERT_TRUE(platform::testing::removeDrive('f'));
  EXPECT_TRUE(shows({"My Computer"}, {"Local Disk (C:)", "Removable Disk (E:)"}));
  // The medium of E: taken out while a folder of it is chosen: the start
  // folder is chosen again and the drive shows nothing.
  openItem("Removable Disk (E:)");
  ASSERT_TRUE(ui.selectText(window, "DCIM"));
  EXPECT_EQ(told().back(), "E:\\DCIM");
  drive.takeOut();
  SHChangeNotify(SHCNE_MEDIAREMOVED, SHCNF_PATHA | SHCNF_FLUSH, "E:\\", nullptr);
  EXPECT_TRUE(shows({"My Computer", "Removable Disk (E:)"}, {}));
  EXPECT_TRUE(ui.waitUntil([&] { return told().back() == "C:\\photos"; }));
  // Put back, the drive is read again when opened.
  drive.putBack();
  SHChangeNotify(SHCNE_MEDIAINSERTED, SHCNF_PATHA | SHCNF_FLUSH, "E:\\", nullptr);
  EXPECT_TRUE(ui.waitUntil([&] { return selectedText() == "photos"; }));
  openItem("Removable Disk (E:)");
  EXPECT_EQ(childrenOf({"My Computer", "Removable Disk (E:)"}), Strings{"DCIM"});
}

TEST_F(FolderTreeTest, ADriveWithoutItsMediumReportsItsRootAndCloses) {
  platform::testing::RemovableDrive drive('e');
  ASSERT_TRUE(makeFolder("E:\\DCIM"));
  open("E:\\DCIM");
  EXPECT_EQ(told(), Strings{"E:\\DCIM"});
  // Taken out with no notice: choosing the folder still shown tells the
  // drive's root, and the drive is closed as never opened.
  onPage([&] {
    SHChangeNotifyDeregister(page->registration);
    page->registration = 0;
  });
  drive.takeOut();
  ASSERT_TRUE(ui.selectText(window, "Local Disk (C:)"));
  ASSERT_TRUE(ui.selectText(window, "DCIM"));
  EXPECT_EQ(told().back(), "E:\\");
  EXPECT_EQ(selectedText(), "Removable Disk (E:)");
  EXPECT_EQ(childrenOf({"My Computer", "Removable Disk (E:)"}), Strings{});
  // Choosing the drive itself tells its root too.
  ASSERT_TRUE(ui.selectText(window, "Local Disk (C:)"));
  ASSERT_TRUE(ui.selectText(window, "Removable Disk (E:)"));
  EXPECT_EQ(told().back(), "E:\\");
}

TEST_F(FolderTreeTest, DroppedFilesLandInTheFolderUnderThePointOrInTheDesktopFolder) {
  ASSERT_TRUE(center::testing::writePhoto("C:\\photos\\beach.bmp"));
  ASSERT_TRUE(center::testing::writePhoto("C:\\photos\\dune.bmp"));
  ASSERT_TRUE(center::testing::writePhoto("C:\\photos\\2006\\dune.bmp", 60, 40));
  open("C:\\photos");
  auto drop = [&](const Strings& files, HTREEITEM item, DWORD effect) {
    const POINT at = centreOf(item);
    onPage(
        [&] { page->tree.DropFiles(static_cast<HDROP>(platform::shell::makeDropFiles(files)), CPoint(at), effect); });
  };
  HTREEITEM folder = itemOf({"My Computer", "Local Disk (C:)", "photos", "2006"});
  ASSERT_NE(folder, nullptr);
  // A copy onto a folder item; a name already there asks, and No keeps it.
  std::thread person([&] {
    HWND box = ui.waitForMessageBox();
    EXPECT_NE(ui.messageBoxText(box).find("dune.bmp"), std::string::npos);
    ui.answerMessageBox(box, IDNO);
  });
  drop({"C:\\photos\\beach.bmp", "C:\\photos\\dune.bmp", "C:\\photos\\gone.bmp"}, folder, DROPEFFECT_COPY);
  person.join();
  EXPECT_TRUE(exists("C:\\photos\\2006\\beach.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\beach.bmp"));
  EXPECT_NE(sizeOf("C:\\photos\\2006\\dune.bmp"), sizeOf("C:\\photos\\dune.bmp"));
  // A move onto the root lands in the desktop folder.
  drop({"C:\\photos\\beach.bmp"}, itemOf({}), DROPEFFECT_MOVE);
  EXPECT_TRUE(exists(std::string(kDesktopFolder) + "\\beach.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\beach.bmp"));
  // What the page's drop target asks while dragging.
  onPage([&] {
    EXPECT_TRUE(page->tree.IsDropAllowed(page->tree.GetRootItem()));
    EXPECT_TRUE(page->tree.IsDropAllowed(folder));
    HGLOBAL self = platform::shell::makeDropFiles({"C:\\photos\\2006"});
    EXPECT_TRUE(page->tree.IsSelf(static_cast<HDROP>(self), folder));
    EXPECT_FALSE(page->tree.IsSelf(static_cast<HDROP>(self), page->tree.GetRootItem()));
    GlobalFree(self);
  });
  HTREEITEM printers = itemOf({"Printers and Faxes"});
  ASSERT_NE(printers, nullptr);
  onPage([&] { EXPECT_FALSE(page->tree.IsDropAllowed(printers)); });
}

TEST_F(FolderTreeTest, AFileDraggedFromTheListOntoAFolderItemMovesThere) {
  ASSERT_TRUE(center::testing::writePhoto("C:\\photos\\beach.bmp"));
  open("C:\\photos");
  POINT from{};
  onPage([&] {
    std::string folder = "C:\\photos";
    page->list.SetCurrentDir(folder.data());
    CRect bounds;
    page->list.GetItemRect(0, &bounds, LVIR_ICON);
    from = bounds.CenterPoint();
  });
  ASSERT_EQ(ui.items(page->list.m_hWnd).front(), "beach");
  HTREEITEM folder = itemOf({"My Computer", "Local Disk (C:)", "photos", "2006"});
  ASSERT_NE(folder, nullptr);
  ASSERT_TRUE(ui.dragOnto(page->list.m_hWnd, from, window, centreOf(folder)));
  EXPECT_TRUE(ui.waitUntil([] { return exists("C:\\photos\\2006\\beach.bmp"); }));
  EXPECT_FALSE(exists("C:\\photos\\beach.bmp"));
  // The list, told of the move, no longer shows the file.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.items(page->list.m_hWnd) == Strings{"2006", "2007"}; }));
}

TEST_F(FolderTreeTest, AHoveringDragOpensTheItemAtItsThirtyFirstCall) {
  open("C:\\photos", 1);
  HTREEITEM documents = itemOf({"My Computer", "Local Disk (C:)", "Documents and Settings"});
  HTREEITEM windows = itemOf({"My Computer", "Local Disk (C:)", "WINDOWS"});
  ASSERT_NE(documents, nullptr);
  auto open = [&](HTREEITEM item) {
    bool opened = false;
    onPage(
        [&] { opened = page->tree.SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) != 0; });
    return opened;
  };
  onPage([&] {
    // Another item between restarts the count.
    for (int call = 0; call < 20; ++call) page->tree.WaitAndExpand(documents);
    page->tree.WaitAndExpand(windows);
    for (int call = 0; call < 30; ++call) page->tree.WaitAndExpand(documents);
  });
  EXPECT_FALSE(open(documents));
  onPage([&] { page->tree.WaitAndExpand(documents); });
  EXPECT_TRUE(open(documents));
}

TEST_F(FolderTreeTest, PasteFromTheMenuCopiesTheCopiedFilesIntoTheFolderClicked) {
  ASSERT_TRUE(center::testing::writePhoto("C:\\beach.bmp"));
  open("C:\\photos");
  onPage([&] {
    std::string folder = "C:\\photos";
    page->list.SetCurrentDir(folder.data());
  });
  // Copied in another program: the files on the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_HDROP, platform::shell::makeDropFiles({"C:\\beach.bmp"})), nullptr);
  CloseClipboard();
  HTREEITEM folder = itemOf({"My Computer", "Local Disk (C:)", "photos", "2007"});
  ASSERT_NE(folder, nullptr);
  ASSERT_TRUE(ui.rightClickAt(window, centreOf(folder)));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  CString paste;
  paste.LoadString(CQZTreeCtrl::kPasteText);
  EXPECT_EQ(ui.menuItems(menu), Strings{paste.str()});
  ASSERT_TRUE(ui.chooseMenuItem(menu, CQZTreeCtrl::kPasteCommand));
  EXPECT_TRUE(ui.waitUntil([] { return exists("C:\\photos\\2007\\beach.bmp"); }));
  EXPECT_TRUE(exists("C:\\beach.bmp"));
  // The list shows its own folder again once the paste is done.
  EXPECT_TRUE(ui.waitUntil([&] {
    std::string shown;
    onPage([&] { shown = page->list.GetCurrentDir(); });
    return shown == "C:\\photos\\";
  }));
  EXPECT_EQ(selectedText(), "photos");
  // The picture from the tree's top, the Desktop.
  onPage([&] {
    page->tree.SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(page->tree.GetRootItem()));
  });
  EXPECT_EQ(galleryPicture(page->m_hWnd, "controls-folder-tree"), Strings{});
}

}  // namespace
}  // namespace qz_tree_ctrl_test
