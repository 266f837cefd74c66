#include "ui/util/CDirTreeCtrl.h"

#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CShellPidl.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;

// The tree's window. With `menus` it does what the center's folder tree
// does on a right click: the item's context menu where the pointer is.
class TreeOwner : public CWnd {
 public:
  CDirTreeCtrl* tree = nullptr;
  bool menus = false;
  std::vector<BOOL> menuAnswers;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!menus || header->code != NM_RCLICK || header->hwndFrom != tree->m_hWnd)
      return CWnd::OnNotify(wParam, lParam, result);
    POINT cursor{};
    GetCursorPos(&cursor);
    TVHITTESTINFO hit{};
    hit.pt = cursor;
    ::ScreenToClient(tree->m_hWnd, &hit.pt);
    auto* item = reinterpret_cast<HTREEITEM>(tree->SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item) {
      LPITEMIDLIST list = ILCreateFromPathA(tree->GetFullPath(item));
      menuAnswers.push_back(CShellPidl().DoTheMenuThing(m_hWnd, nullptr, list, &cursor));
      ILFree(list);
    }
    *result = 1;
    return TRUE;
  }
};

// The tree in a window of its own, driven from the test's thread.
class DirTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"C:\\Data", "C:\\Data\\zeta", "C:\\Data\\Alpha", "C:\\Data\\beta",
                               "C:\\Data\\Alpha\\Sub", "C:\\Data\\Alpha\\Sub\\Deep"})
      ASSERT_TRUE(CreateDirectoryA(folder, nullptr)) << folder;
    makeFile("C:\\Data\\notes.txt");
    makeFile("C:\\Data\\beta\\only.txt");
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "Folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    // The tree fills its window, as in the folder dialogs.
    CRect client;
    owner.GetClientRect(&client);
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                            client, &owner, 100));
    owner.tree = &tree;
  }
  void TearDown() override {
    tree.DestroyWindow();
    owner.DestroyWindow();
  }
  static void makeFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  std::vector<std::string> children(HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
      texts.push_back(tree.GetItemText(item).str());
    return texts;
  }
  HTREEITEM childNamed(HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
      if (tree.GetItemText(item).str() == text) return item;
    return nullptr;
  }

  // The middle of an item's label, in the tree's client coordinates.
  POINT middleOf(HTREEITEM item) {
    RECT label{};
    std::memcpy(&label, &item, sizeof item);  // the message takes the item in the rectangle
    tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    return POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  }
  // The pictures an item shows, closed and selected.
  std::pair<int, int> picturesOf(HTREEITEM item) {
    TVITEMA read{};
    read.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    read.hItem = item;
    tree.SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
    return {read.iImage, read.iSelectedImage};
  }
  // Waits until the window's thread has finished what it was doing (its
  // handler of a drop, a paste or a menu), by a message it handles next.
  static bool handled(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
  }
  // Runs this thread's loop while `drive` acts from another thread as a
  // person would; the loop ends when it is done.
  void driveWhileLooping(const std::function<void(UiDriver&)>& drive) {
    const DWORD testThread = GetCurrentThreadId();
    std::thread driver([&] {
      UiDriver ui;
      drive(ui);
      PostThreadMessageA(testThread, WM_QUIT, 0, 0);
    });
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    driver.join();
  }

  TreeOwner owner;
  CDirTreeCtrl tree;
};

TEST_F(DirTreeTest, TheDrivesAreListedAndOnlyDrivesWithContentCanOpen) {
  ASSERT_TRUE(tree.DisplayTree(nullptr, FALSE));
  const auto drives = children(nullptr);
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), "C:");
  EXPECT_EQ(children(childNamed(nullptr, "C:")), std::vector<std::string>{""});  // the placeholder
  EXPECT_EQ(::GetWindowLongA(tree.m_hWnd, GWL_STYLE) & TVS_EDITLABELS, 0);
  for (const std::string& drive : drives)
    if (drive != "C:") {
      const DWORD attributes = GetFileAttributesA((drive + "\\").c_str());
      EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << drive;
    }
}

TEST_F(DirTreeTest, ARootFolderShowsItsFoldersSortedWithoutCaseAndOpensThemWhenExpanded) {
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", FALSE));
  HTREEITEM top = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(top).str(), "C:\\Data");
  EXPECT_EQ(children(top), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  HTREEITEM alpha = childNamed(top, "Alpha");
  EXPECT_EQ(children(alpha), std::vector<std::string>{""});
  EXPECT_TRUE(children(childNamed(top, "beta")).empty());  // files only, and files are off
  EXPECT_TRUE(children(childNamed(top, "zeta")).empty());
  tree.Expand(alpha, TVE_EXPAND);
  EXPECT_EQ(children(alpha), std::vector<std::string>{"Sub"});
  EXPECT_EQ(tree.GetFullPath(childNamed(alpha, "Sub")), "C:\\Data\\Alpha\\Sub");
  tree.Expand(alpha, TVE_COLLAPSE);
  EXPECT_EQ(children(alpha), std::vector<std::string>{""});
  EXPECT_EQ(galleryPicture(owner.m_hWnd, "util-directory-tree"), std::vector<std::string>{});
}

// The system's image list serves every tree of the process: a tree that is
// gone leaves it to the next one.
TEST_F(DirTreeTest, ATreeMadeAfterAnotherOneIsGoneStillHasTheSystemsPictures) {
  {
    CDirTreeCtrl first;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &owner, 101));
    ASSERT_TRUE(first.DisplayTree("C:\\Data", FALSE));
    first.DestroyWindow();
  }
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", FALSE));
  SHFILEINFOA info{};
  auto list = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), list);
}

TEST_F(DirTreeTest, HoveringADragOverAClosedFolderOpensItOneLevelAtATime) {
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", FALSE));
  HTREEITEM top = tree.GetRootItem();
  tree.Expand(top, TVE_EXPAND);  // the folders the person drags over show
  HTREEITEM alpha = childNamed(top, "Alpha");
  // Where the pointer rests on an item's label, in the owner's coordinates,
  // as the drag reports it.
  const auto over = [&](HTREEITEM item) {
    CPoint point(middleOf(item));
    ::MapWindowPoints(tree.m_hWnd, owner.m_hWnd, &point, 1);
    return point;
  };
  const auto open = [&](HTREEITEM item) {
    return (tree.SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  };

  tree.TryToExpand(over(alpha));
  EXPECT_TRUE(open(alpha));
  EXPECT_EQ(children(alpha), std::vector<std::string>{"Sub"});
  HTREEITEM sub = childNamed(alpha, "Sub");
  EXPECT_EQ(children(sub), std::vector<std::string>{""});
  tree.TryToExpand(over(sub));
  EXPECT_TRUE(open(sub));
  EXPECT_EQ(children(sub), std::vector<std::string>{"Deep"});

  // An open folder, a folder with nothing to open and the space below the
  // items stay as they are.
  HTREEITEM zeta = childNamed(top, "zeta");
  for (const CPoint point : {over(alpha), over(zeta), CPoint(5, 350)}) tree.TryToExpand(point);
  EXPECT_TRUE(open(alpha));
  EXPECT_EQ(children(alpha), std::vector<std::string>{"Sub"});
  EXPECT_FALSE(open(zeta));
  EXPECT_TRUE(children(zeta).empty());
}

TEST_F(DirTreeTest, WithFilesTheFilesFollowTheFoldersAndMakeAFolderOpenable) {
  ASSERT_TRUE(tree.DisplayTree("C:\\Data\\", TRUE));
  HTREEITEM top = tree.GetRootItem();
  EXPECT_EQ(children(top), (std::vector<std::string>{"Alpha", "beta", "zeta", "notes.txt"}));
  EXPECT_EQ(children(childNamed(top, "beta")), std::vector<std::string>{""});
}

TEST_F(DirTreeTest, APathIsOpenedAndSelectedOnlyOnATreeOfTheDrives) {
  ASSERT_TRUE(tree.DisplayTree("", FALSE));
  EXPECT_TRUE(tree.SetSelPath("c:\\data\\alpha\\sub"));
  HTREEITEM selected = tree.GetSelectedItem();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(tree.GetItemText(selected).str(), "Sub");
  EXPECT_EQ(tree.GetFullPath(selected), "C:\\Data\\Alpha\\Sub");
  // Opened before: read again, so a folder made since shows.
  ASSERT_TRUE(CreateDirectoryA("C:\\Data\\Alpha\\New", nullptr));
  EXPECT_TRUE(tree.SetSelPath("C:\\Data\\Alpha\\New"));
  EXPECT_EQ(tree.GetFullPath(tree.GetSelectedItem()), "C:\\Data\\Alpha\\New");
  const struct { const char* path; } refused[] = {{"C:\\Data\\Missing"}, {"Q:\\Data"}, {nullptr}};
  for (const auto& each : refused) EXPECT_FALSE(tree.SetSelPath(each.path)) << (each.path ? each.path : "null");
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", FALSE));
  EXPECT_FALSE(tree.SetSelPath("C:\\Data\\Alpha"));  // the drive is no top-level item here
}

std::string contentOf(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  char bytes[64] = {};
  DWORD read = 0;
  ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
  CloseHandle(file);
  return std::string(bytes, read);
}

void writeText(const char* path, const std::string& text) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

TEST_F(DirTreeTest, FilesDroppedOnAFolderAreCopiedThereAfterAskingBeforeAnOverwrite) {
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", FALSE));
  ASSERT_TRUE(CreateDirectoryA("C:\\In", nullptr));
  writeText("C:\\In\\new.txt", "new");
  writeText("C:\\In\\taken.txt", "dropped");
  writeText("C:\\Data\\zeta\\taken.txt", "kept");
  tree.Expand(tree.GetRootItem(), TVE_EXPAND);  // the folders show under the root
  const POINT onZeta = middleOf(childNamed(tree.GetRootItem(), "zeta"));
  std::vector<std::string> questions;
  HWND window = tree.m_hWnd;
  // The drop runs on this thread's loop; the driver answers its questions:
  // No to the first drop, Yes to the second.
  driveWhileLooping([&](UiDriver& ui) {
    for (int answer : {IDNO, IDYES}) {
      ASSERT_TRUE(
          platform::shell::dropFiles(window, onZeta, {"C:\\In\\new.txt", "C:\\In\\taken.txt", "C:\\In\\gone.txt"}));
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr);
      questions.push_back(ui.messageBoxText(box));
      ASSERT_TRUE(ui.answerMessageBox(box, answer));
      ASSERT_TRUE(ui.waitUntilGone(box));
      if (answer == IDNO) {
        ASSERT_TRUE(handled(window));
        EXPECT_EQ(contentOf("C:\\Data\\zeta\\new.txt"), "new");
        EXPECT_EQ(contentOf("C:\\Data\\zeta\\taken.txt"), "kept");
        DeleteFileA("C:\\Data\\zeta\\new.txt");
      }
    }
    // Dropped beside every item: nothing is copied.
    ASSERT_TRUE(platform::shell::dropFiles(window, POINT{270, 350}, {"C:\\In\\new.txt"}));
  });
  EXPECT_EQ(questions, (std::vector<std::string>(
                           2, "File: taken.txt already exists. \r\nDo you want to overwrite it with the new file?")));
  EXPECT_EQ(contentOf("C:\\Data\\zeta\\taken.txt"), "dropped");
  EXPECT_EQ(contentOf("C:\\Data\\zeta\\new.txt"), "new");
  EXPECT_EQ(contentOf("C:\\Data\\zeta\\gone.txt"), "(missing)");
}

TEST_F(DirTreeTest, TheLastComponentIsSharedTextWithoutATrailingBackslash) {
  EXPECT_STREQ(tree.GetSubPath("C:\\Data\\Alpha\\"), "Alpha");
  EXPECT_STREQ(tree.GetSubPath("Alpha"), "Alpha");
  const char* first = tree.GetSubPath("C:\\one");
  tree.GetSubPath("C:\\two");
  EXPECT_STREQ(first, "two");
}

TEST_F(DirTreeTest, DrivesShowTheirKindAndFoldersTheClosedPictureOrTheOpenOneWhenSelected) {
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_d").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_e").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_f").c_str(), 0700), 0);
  platform::setRootSetting("drivetypes", "d=cdrom,e=removable,f=remote");
  ASSERT_TRUE(tree.DisplayTree("", FALSE));
  const struct {
    const char* drive;
    int picture;
  } drives[] = {{"C:", SIID_DRIVEFIXED}, {"D:", SIID_DRIVECD}, {"E:", SIID_DRIVEREMOVE}, {"F:", SIID_DRIVENET}};
  for (const auto& each : drives) {
    HTREEITEM item = childNamed(nullptr, each.drive);
    ASSERT_NE(item, nullptr) << each.drive;
    EXPECT_EQ(picturesOf(item), std::make_pair(each.picture, each.picture)) << each.drive;
  }

  ASSERT_TRUE(tree.DisplayTree("C:\\Data", TRUE));
  HTREEITEM top = tree.GetRootItem();
  EXPECT_EQ(picturesOf(top), std::make_pair(int{SIID_FOLDER}, int{SIID_FOLDEROPEN}));
  tree.Expand(top, TVE_EXPAND);
  HTREEITEM alpha = childNamed(top, "Alpha");
  EXPECT_EQ(picturesOf(alpha), std::make_pair(int{SIID_FOLDER}, int{SIID_FOLDEROPEN}));
  EXPECT_EQ(picturesOf(childNamed(top, "notes.txt")), std::make_pair(int{SIID_DOCNOASSOC}, int{SIID_DOCNOASSOC}));
  // A click selects the folder: it shows its open picture from then on.
  const POINT onAlpha = middleOf(alpha);
  HWND window = tree.m_hWnd;
  driveWhileLooping([&](UiDriver& ui) { EXPECT_TRUE(ui.clickAt(window, onAlpha)); });
  EXPECT_EQ(tree.GetSelectedItem(), alpha);
  EXPECT_EQ(galleryPicture(owner.m_hWnd, "util-directory-tree-pictures"), std::vector<std::string>{});
}

TEST_F(DirTreeTest, ARightClickedFolderOffersOnlyPasteWhichCopiesTheCopiedFilesThere) {
  ASSERT_TRUE(tree.DisplayTree("C:\\Data", TRUE));
  ASSERT_TRUE(CreateDirectoryA("C:\\In", nullptr));
  writeText("C:\\In\\new.txt", "new");
  writeText("C:\\In\\taken.txt", "copied");
  writeText("C:\\Data\\zeta\\taken.txt", "kept");
  tree.Expand(tree.GetRootItem(), TVE_EXPAND);
  const POINT onZeta = middleOf(childNamed(tree.GetRootItem(), "zeta"));
  const POINT onNotes = middleOf(childNamed(tree.GetRootItem(), "notes.txt"));
  owner.menus = true;
  // The person copied two files in another program.
  platform::shell::setCopiedFiles({"C:\\In\\new.txt", "C:\\In\\taken.txt"});
  platform::shell::clearRequests();
  std::vector<std::vector<std::string>> shown;
  HWND window = tree.m_hWnd;
  driveWhileLooping([&](UiDriver& ui) {
    // The folder's menu: Paste alone; choosing it copies the files there.
    ASSERT_TRUE(ui.rightClickAt(window, onZeta));
    HWND menu = ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    shown.push_back(ui.menuItems(menu));
    ASSERT_TRUE(ui.chooseMenuItem(menu, 27));
    ASSERT_TRUE(handled(window));
    EXPECT_EQ(contentOf("C:\\Data\\zeta\\new.txt"), "new");
    // A file has no Paste: its menu is empty, and Escape closes it.
    ASSERT_TRUE(ui.rightClickAt(window, onNotes));
    menu = ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    shown.push_back(ui.menuItems(menu));
    EXPECT_TRUE(ui.closeMenus(menu));
    // On Windows 2000 the menu holds the default command only, so nothing.
    platform::setRootSetting("os", "2000");
    ASSERT_TRUE(ui.rightClickAt(window, onZeta));
    menu = ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    shown.push_back(ui.menuItems(menu));
    EXPECT_TRUE(ui.closeMenus(menu));
    ASSERT_TRUE(handled(window));
    EXPECT_EQ(owner.menuAnswers.size(), 3u);
  });
  EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"&Paste"}, {}, {}}));
  EXPECT_EQ(owner.menuAnswers, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
  EXPECT_EQ(contentOf("C:\\Data\\zeta\\new.txt"), "new");
  EXPECT_EQ(contentOf("C:\\Data\\zeta\\taken.txt"), "kept");  // nothing asks to replace it here
  EXPECT_TRUE(platform::shell::requests().empty());
}

}  // namespace
