// The folder tree and the file list on a real (virtual) X display, as the
// center's file page shows them side by side: the list's thumbnails show
// on the screen, and a person's clicks and drags at the X server choose a
// folder in the tree (the list follows), choose a file in the list and
// move it onto a folder of the tree. Its own program, since the presenter
// looks at DISPLAY once per process.
#include "center/controls/ControlsModule.h"
#include "center/controls/GUIListCtrl.h"
#include "center/controls/QZTreeCtrl.h"
#include "center/controls/testing/FileListPage.h"
#include "platform/classlib/ole.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using center::testing::exists;
using center::testing::writePhoto;
using platform::user::runOnWindowThread;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::WindowThread;
using Strings = std::vector<std::string>;

// The page's drop target over the tree; each drag-over step also tells
// which item the pointer is over (`over`, then the event `told`).
class TreeDropTarget : public COleDropTarget {
 public:
  explicit TreeDropTarget(CQZTreeCtrl& tree) : told(CreateEventA(nullptr, FALSE, FALSE, nullptr)), tree_(tree) {}
  ~TreeDropTarget() override { CloseHandle(told); }
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    return OnDragOver(window, data, keyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point) override {
    TVHITTESTINFO hit{};
    hit.pt = point;
    auto item = reinterpret_cast<HTREEITEM>(tree_.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    over = item;
    SetEvent(told);
    if (!item || !tree_.IsDropAllowed(item)) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    HGLOBAL files = data->GetGlobalData(CF_HDROP);
    if (!files) return FALSE;
    tree_.DropFiles(static_cast<HDROP>(files), point, effect);
    return TRUE;
  }

  std::atomic<HTREEITEM> over{nullptr};
  HANDLE told;

 private:
  CQZTreeCtrl& tree_;
};

// The center's file page around the two: a folder the tree tells becomes
// the list's folder; the tree takes files dropped on its folders.
class FilePage : public CWnd {
 public:
  CQZTreeCtrl tree;
  CGUIListCtrl list;
  std::unique_ptr<TreeDropTarget> dropTarget;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    static const UINT folderSelected = RegisterWindowMessageA("FolderSelected");
    if (message == folderSelected) {
      std::string folder = reinterpret_cast<const char*>(lParam);
      if (list.m_hWnd) list.SetCurrentDir(folder.data());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The pixels of a screen rectangle with a colour of their own (not white,
// grey or black): a thumbnail's, where labels and backgrounds have none.
int colouredPixels(const Screenshot& shot, const RECT& box) {
  int coloured = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, shot.height); ++y)
    for (LONG x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, shot.width); ++x) {
      const std::uint32_t pixel = shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                                              static_cast<std::size_t>(x)];
      const int blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
      if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60) ++coloured;
    }
  return coloured;
}

// Whether a screen rectangle shows the test photos' picture: red at its
// left, blue at its right (a placeholder or a folder shows neither).
bool showsRedToBlue(const Screenshot& shot, const RECT& box) {
  auto mean = [&](LONG left, LONG right, int shift) {
    long sum = 0, count = 0;
    for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, shot.height); ++y)
      for (LONG x = std::max<LONG>(left, 0); x < std::min<LONG>(right, shot.width); ++x, ++count)
        sum += (shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                            static_cast<std::size_t>(x)] >> shift) & 0xFF;
    return count ? sum / count : 0;
  };
  const LONG quarter = (box.right - box.left) / 4;
  const long redLeft = mean(box.left, box.left + quarter, 16), redRight = mean(box.right - quarter, box.right, 16);
  const long blueLeft = mean(box.left, box.left + quarter, 0), blueRight = mean(box.right - quarter, box.right, 0);
  return redLeft > redRight + 40 && blueRight > blueLeft + 40;
}

POINT middleOf(const RECT& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

class FileListDisplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (page && page->m_hWnd)
      onPage([&] {
        if (page->dropTarget) page->dropTarget->Revoke();
        page->DestroyWindow();
      });
    thread.reset();
    page.reset();
  }
  void onPage(const std::function<void()>& work) { ASSERT_TRUE(runOnWindowThread(page->m_hWnd, work, 20000)); }
  // The tree item of a path of texts under the desktop.
  HTREEITEM itemOf(const Strings& texts) {
    HTREEITEM found = nullptr;
    onPage([&] {
      HTREEITEM at = page->tree.GetRootItem();
      for (const auto& text : texts) {
        HTREEITEM child = page->tree.GetChildItem(at);
        while (child && page->tree.GetItemText(child).str() != text) child = page->tree.GetNextSiblingItem(child);
        if (!(at = child)) break;
      }
      found = at;
    });
    return found;
  }
  // Where an item of the tree, or of the list, lies on the screen.
  RECT onScreen(HTREEITEM item) {
    RECT box{};
    onPage([&] {
      page->tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      std::memcpy(&box, &item, sizeof item);
      page->tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box));
      MapWindowPoints(page->tree.m_hWnd, nullptr, reinterpret_cast<POINT*>(&box), 2);
    });
    return box;
  }
  RECT onScreen(int item, int part = LVIR_ICON) {
    CRect box;
    onPage([&] {
      page->list.GetItemRect(item, &box, part);
      page->list.ClientToScreen(&box);
    });
    return box;
  }
  std::string listFolder() {
    std::string folder;
    onPage([&] { folder = page->list.GetCurrentDir(); });
    return folder;
  }
  // Waits, on the worker's pass ends, until every file of the list shows
  // its thumbnail.
  bool waitForThumbnails() {
    HANDLE ended = nullptr;
    onPage([&] { ended = page->list.GetPassEndedEvent(); });
    const DWORD start = GetTickCount();
    for (;;) {
      bool shown = true;
      onPage([&] {
        for (int item = 0; item < page->list.GetItemCount(); ++item) {
          const tagLVDATA* record = page->list.GetItemRecord(item);
          if (!(record->status.m_attribute & 0x10) && record->nImage < 2) shown = false;
        }
      });
      if (shown) return true;
      if (GetTickCount() - start > 30000) return false;
      WaitForSingleObject(ended, 1000);
    }
  }
  // Screens until the condition holds of one, each taken once the presenter
  // has shown the page as it is; that one kept as `picture`.
  bool waitForScreen(const std::function<bool(const Screenshot&)>& condition, const char* picture) {
    Screenshot last;
  for (int frame = 0; frame < 20; ++frame) {
      if (!platform::user::presenter::waitUntilShown(page->m_hWnd, 10000)) return false;
      const Screenshot shot = screen.screenshot();
      if (shot.complete() && condition(shot)) return shot.keep(picture);
    }
    return false;
  }

  VirtualScreen screen;
  UiDriver ui;
  std::unique_ptr<FilePage> page;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(FileListDisplayTest, TheTreeAndTheListShowOnTheDisplayAndTakeAPersonsClicksAndDrag) {
  ASSERT_EQ(screen.failure(), "");
  ASSERT_NE(InitControlsDLL(), 0);
  char made[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, made, CSIDL_DESKTOPDIRECTORY, TRUE));
  for (const char* folder : {"C:\\photos", "C:\\photos\\2006", "C:\\photos\\2007"})
    ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
  for (const char* photo : {"C:\\photos\\beach.bmp", "C:\\photos\\dune.bmp", "C:\\photos\\2006\\sunset.bmp"})
    ASSERT_TRUE(writePhoto(photo, 320, 240));

  page = std::make_unique<FilePage>();
  thread = std::make_unique<WindowThread>([&] {
    // The drag between the page's windows needs OLE on its thread.
    ASSERT_TRUE(AfxOleInit());
    page->CreateEx(0, nullptr, "Files", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 440), nullptr, 0);
    ASSERT_TRUE(page->tree.Create(CRect(10, 10, 250, 430), page.get()));
    page->tree.InitTreeCtrl();
    CString start("C:\\photos");
    page->tree.PopulateTreeCtrlAndExpand(start, 1);
    page->list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(260, 10, 630, 430), page.get(),
                      center::testing::kFileList);
    page->list.Initialize();
    std::string folder = "C:\\photos";
    page->list.SetCurrentDir(folder.data());
    page->tree.SetFileListPtr(&page->list);
    page->dropTarget = std::make_unique<TreeDropTarget>(page->tree);
    ASSERT_TRUE(page->dropTarget->Register(&page->tree));
  });
  ASSERT_NE(page->m_hWnd, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  const HWND listWindow = page->list.m_hWnd;
  ASSERT_EQ(ui.items(listWindow), (Strings{"beach", "dune", "2006", "2007"}));

  // The photos' thumbnails on the screen, each in its item's place.
  ASSERT_TRUE(waitForThumbnails());
  const RECT first = onScreen(0);
  const RECT second = onScreen(1);
  const RECT folderItem = onScreen(2);
  EXPECT_TRUE(waitForScreen(
      [&](const Screenshot& shot) {
        const int area = (first.right - first.left) * (first.bottom - first.top);
        return colouredPixels(shot, first) > area / 4 && colouredPixels(shot, second) > area / 4 &&
               showsRedToBlue(shot, first) && showsRedToBlue(shot, second) && !showsRedToBlue(shot, folderItem);
      },
      "controls-file-list-screen.png"));

  // A click on a folder of the tree: the list shows that folder.
  HTREEITEM year = itemOf({"My Computer", "Local Disk (C:)", "photos", "2006"});
  ASSERT_NE(year, nullptr);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page->m_hWnd, 10000));
  screen.display().clickAt(middleOf(onScreen(year)));
  EXPECT_TRUE(ui.waitUntil([&] { return listFolder() == "C:\\photos\\2006\\"; }));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.items(listWindow) == Strings{"sunset"}; }));

  // Back to the photos, a click chooses a file.
  HTREEITEM photos = itemOf({"My Computer", "Local Disk (C:)", "photos"});
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page->m_hWnd, 10000));
  screen.display().clickAt(middleOf(onScreen(photos)));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(listWindow) == Strings{"beach", "dune", "2006", "2007"}; }));
  ASSERT_TRUE(waitForThumbnails());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page->m_hWnd, 10000));
  // On its name: the drag below starts on its picture, not a double-click.
  screen.display().clickAt(middleOf(onScreen(1, LVIR_LABEL)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.selection(listWindow) == 1; }));

  // The chosen file dragged by the pointer onto 2007 in the tree moves
  // there, and leaves the list.
  HTREEITEM other = itemOf({"My Computer", "Local Disk (C:)", "photos", "2007"});
  ASSERT_NE(other, nullptr);
  const POINT from = middleOf(onScreen(1));
  const POINT onto = middleOf(onScreen(other));
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page->m_hWnd, 10000));
  auto& display = screen.display();
  display.moveTo(from);
  display.press(1);
  for (int step = 1; step <= 10; ++step)
    display.moveTo(POINT{from.x + (onto.x - from.x) * step / 10, from.y + (onto.y - from.y) * step / 10});
  // The button comes up once the tree has been told the pointer is over
  // 2007 and the drag has taken every move, as a person lets go once the
  // folder is under the pointer.
  TreeDropTarget& target = *page->dropTarget;
  bool overTheFolder = false;
  while (!overTheFolder && WaitForSingleObject(target.told, 20000) == WAIT_OBJECT_0) overTheFolder = target.over == other;
  EXPECT_TRUE(overTheFolder);
  EXPECT_TRUE(platform::user::waitForQueueToDrain(page->m_hWnd, 20000));
  display.release(1);
  EXPECT_TRUE(ui.waitUntil([] { return exists("C:\\photos\\2007\\dune.bmp"); }));
  EXPECT_FALSE(exists("C:\\photos\\dune.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\beach.bmp"));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.items(listWindow) == Strings{"beach", "2006", "2007"}; }));
}

}  // namespace
