// The album as a person meets it on its host page: a page laid out from a
// template over the page's button area and painted from the page's
// background, real picture files dropped onto its frames (through its drop
// target, as the layer's OLE drag and drop delivers them, and dragged from
// a list of another process) and dragged between them, colours chosen from
// the page's menu, pages added, left, deleted and read back as filled
// templates, and what the page is told (1543, 2584 to 2588).
#include "center/controls/GUIAlbumCtrl.h"

#include "center/controls/AlbumDeleteWarningDlg.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/GUIPicFrame.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/testing/ControlsHost.h"
#include "center/testing/Pictures.h"
#include "center/util/PathRules.h"
#include "platform/classlib/ole.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CColourPopup.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace album_test {
namespace {

using center::testing::AlbumPage;
using center::testing::ControlsHost;
using center::testing::copyOf;
using center::testing::HostedPage;
using center::testing::kAlbumArea;
using center::testing::kAlbumPage;
using center::testing::kThree;
using center::testing::Template;
using center::testing::writePicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// SetUp writes a real 400 by 300 picture at these five paths before a test body runs, so tests
// drop them without making them first. A test that needs another shape, name or kind of file
// writes its own.
constexpr char kA[] = "C:\\Photos\\a.bmp";
constexpr char kB[] = "C:\\Photos\\b.bmp";
constexpr char kC[] = "C:\\Photos\\c.bmp";
constexpr char kD[] = "C:\\Photos\\d.bmp";
constexpr char kE[] = "C:\\Photos\\e.bmp";

// Puts the stored answer for the delete question into the state a case needs: a number is written
// as a REG_DWORD, and nullopt removes the value so that the album finds none. It has to run before
// DeletePage, which acts on the value.
void setRemind(std::optional<DWORD> value) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_READ | KEY_WRITE);
  if (value) {
    registry.Write("AlbumDeletePageRemind", reinterpret_cast<const BYTE*>(&*value), sizeof *value, REG_DWORD);
  } else {
    // Removing a value that is not there may throw, and that is already the state wanted, so the
    // exception ends here. It arrives as a pointer and is released with its own Delete(), not with
    // the delete operator.
    try {
      registry.DeleteValue("AlbumDeletePageRemind");
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
}

// What the page shows at a point of the album, as the page paints itself.
COLORREF shownAt(AlbumPage& page, CPoint albumPoint) {
  // The work runs on the page's thread through ask, which hands the pixel back. The album point
  // goes to screen coordinates and then to the bitmap's by taking off the page window's corner:
  // album point (5, 40) of an album at screen (210, 130) in a window at (200, 100) is read at
  // pixel (15, 70).
  return page.ask<COLORREF>([&](CGUIAlbumCtrl& album) {
    CPoint at = albumPoint;
    album.ClientToScreen(&at);
    RECT whole{};
    ::GetWindowRect(page.window(), &whole);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one made compatible with it would have no colours to compare.
    HBITMAP shot = ::CreateCompatibleBitmap(screen, whole.right - whole.left, whole.bottom - whole.top);
    // The former bitmap is kept so that it can be selected back: a bitmap still selected into a DC
    // cannot be deleted.
    HGDIOBJ before = ::SelectObject(memory, shot);
    ::PrintWindow(page.window(), memory, 0);
    const COLORREF pixel = ::GetPixel(memory, at.x - whole.left, at.y - whole.top);
    ::SelectObject(memory, before);
    ::DeleteObject(shot);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixel;
  });
}

// A person right-clicks beside the frames (unless the menu is open) and
// chooses `command`; the colour popup that opens, found where it opens:
// under the album's left edge.
HWND colourPopupFromMenu(AlbumPage& page, UINT command, HWND menu = nullptr) {
  // Without a menu from the caller, the click at (3, 3) falls in the margin beside the frames and
  // opens the album's own menu. If the click fails, menu stays null and the next line returns null
  // instead of choosing from nothing.
  if (!menu && page.ui.rightClickAt(page.albumWindow(), POINT{3, 3})) menu = page.ui.waitForMenu();
  if (!menu || !page.ui.chooseMenuItem(menu, command)) return nullptr;
  const RECT album = page.ui.screenRect(page.albumWindow());
  HWND popup = nullptr;
  // The popup is known by its place alone: visible, left edges equal, top one pixel below the
  // album's bottom, so an album ending at 500 has its popup at 501. If none turns up before the
  // wait gives up, popup is still null and the caller's assertion reports it.
  page.ui.waitUntil([&] {
    for (HWND window : page.ui.topLevelWindows()) {
      const RECT at = page.ui.screenRect(window);
      if (page.ui.isVisible(window) && at.left == album.left && at.top == album.bottom + 1) popup = window;
    }
    return popup != nullptr;
  });
  return popup;
}

// The popup object of a popup window, on the page's thread.
CColourPopup* popupOf(HWND popup) { return dynamic_cast<CColourPopup*>(CWnd::FromHandlePermanent(popup)); }

POINT middleOf(const CRect& rect) { return POINT{rect.CenterPoint().x, rect.CenterPoint().y}; }

// Keeps the page with the menu open over it as one picture: each window
// printed on its own and laid where it shows.
bool keepWithMenu(HWND pageWindow, HWND menu, const std::string& name) {
  // An open menu is a top-level window of its own, so printing the page would leave it out. Both
  // rectangles are in screen coordinates, which lets the two prints be placed against each other.
  RECT page{}, shown{};
  ::GetWindowRect(pageWindow, &page);
  ::GetWindowRect(menu, &shown);
  CRect whole;
  // The picture spans both windows. A page at (100, 100)-(500, 700) with a menu at (450,
  // 300)-(650, 500) gives 550 by 600 pixels, with the menu laid at (350, 200).
  whole.UnionRect(&page, &shown);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP picture = ::CreateCompatibleBitmap(screen, whole.Width(), whole.Height());
  HGDIOBJ previous = ::SelectObject(memory, picture);
  // The white ground shows where neither window reaches, such as above and below a menu that
  // sticks out past the page; a new bitmap's contents are not otherwise defined.
  RECT all{0, 0, whole.Width(), whole.Height()};
  ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // The page comes first and the menu second, so that the menu covers the page where they overlap,
  // as on the screen.
  for (const auto& [window, at] : {std::pair{pageWindow, page}, std::pair{menu, shown}}) {
    HDC own = ::CreateCompatibleDC(screen);
    HBITMAP shot = ::CreateCompatibleBitmap(screen, at.right - at.left, at.bottom - at.top);
    HGDIOBJ before = ::SelectObject(own, shot);
    ::PrintWindow(window, own, 0);
    ::BitBlt(memory, at.left - whole.left, at.top - whole.top, at.right - at.left, at.bottom - at.top, own, 0, 0,
             SRCCOPY);
    ::SelectObject(own, before);
    ::DeleteObject(shot);
    ::DeleteDC(own);
  }
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  // By now the bitmap is out of the memory DC, which is already gone, so it can be selected or
  // read elsewhere. It still belongs to this function, which deletes it after the picture has been
  // kept.
  const bool kept = center::testing::keepForGallery(picture, name);
  ::DeleteObject(picture);
  return kept;
}

// The list of ole_test_peer in another process of the root, showing the
// files of `folder` at x; a drag started in it drags them all (CF_HDROP).
// Closed with the test.
class PeerList {
 public:
  // Starts the peer, waits up to 20 seconds for its ready event and then looks for its window by
  // title. A start or wait that fails throws nothing: window stays null, and the test has to check
  // it before using the list.
  PeerList(const std::string& folder, int x, const UiDriver& ui) {
    const std::string ready = "PNQT album peer list";
    // The event exists before the process starts, so the peer finds it by name. It is a
    // manual-reset event, so a signal given before the wait begins is not lost.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    // The ready name and the folder are quoted because the name contains spaces. The line is a
    // std::string because CreateProcessA takes a writable buffer, not a constant.
    std::string line = "ole_test_peer list \"" + ready + "\" \"" + folder + "\" " + std::to_string(x);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_) &&
        WaitForSingleObject(event, 20000) == WAIT_OBJECT_0)
      window = ui.waitFor(Query::ofText("Peer List"));
    CloseHandle(event);
  }
  // The close request is posted rather than sent, so a busy peer cannot hold up this thread, and
  // the process is then given up to 20 seconds to end before its handles are closed. Without a
  // window there is nobody to ask, and just the wait is left.
  ~PeerList() {
    if (!process_.hProcess) return;
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process_.hProcess, 20000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  // The object owns two handles and the closing of the process, so a copy would close them a
  // second time.
  PeerList(const PeerList&) = delete;
  PeerList& operator=(const PeerList&) = delete;

  // Null until the peer has signalled and its window has been found. The test reads it to place
  // its drag.
  HWND window = nullptr;

 private:
  // Zeroed from the start: a null hProcess tells the destructor that no process was started and
  // that there is nothing to wait for or close.
  PROCESS_INFORMATION process_{};
};

// The gallery's pages: two photos side by side over a wide one.
const std::vector<FRECT> kPhotos = {{8, 8, 48, 68}, {52, 8, 92, 68}, {8, 74, 92, 142}};

// Lays the template out, then gives it again with a blue border of `width`
// (a first layout keeps the border off).
void layOutInABorder(AlbumPage& page, Template& layout, int width) {
  // The same Template is handed over twice and changed in between, so the second call differs from
  // the first in its border fields alone. Both callers do this before dropping pictures.
  page.layout(layout.t);
  layout.t->bBorder = TRUE;
  layout.t->iBorderWidth = width;
  layout.t->rgbBorder = RGB(0x30, 0x50, 0x90);
  page.layout(layout.t);
}

// Common ground of the album tests: the controls are initialised, the code page is set and the
// five pictures are on disk. A fatal failure in SetUp keeps the test body from running, so a body
// may count on all three.
class AlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    // 936 is the Windows code page for simplified Chinese, in which the caption and font name
    // bytes of the text gallery test are written.
    platform::setRootSetting("codepage", "936");
    for (const char* path : {kA, kB, kC, kD, kE}) ASSERT_TRUE(writePicture(path, 400, 300, 254));
  }
};

TEST_F(AlbumTest, FramesFollowTheTemplateScaledToThePageAndAnOrientationOnePageIsCentred) {
  AlbumPage page;
  // The area is measured before the first layout, since laying out a template resizes the album
  // window and the original box could not be read from it afterwards.
  CRect area;
  GetWindowRect(page.albumWindow(), &area);
  Template three(kThree);
  page.layout(three.t);
  page.on([&](CGUIAlbumCtrl& album) {
    CRect shown;
    album.GetWindowRect(&shown);
    // 4 x 6 in the area: the paper's shape, as large as the area allows,
    // at its top-left corner.
    const int W = area.Width(), H = area.Height();
    // h is the height the full width would need and w the width the full height would need, both
    // rounded. With an area of 400 by 500, h is 600, which does not fit, so the page takes the
    // full height and becomes 333 by 500.
    const int h = static_cast<int>(W * 6.0 / 4 + 0.5), w = static_cast<int>(H * 4.0 / 6 + 0.5);
    EXPECT_EQ(shown.left, area.left);
    EXPECT_EQ(shown.top, area.top);
    EXPECT_EQ(shown.Width(), H >= h ? W : w);
    EXPECT_EQ(shown.Height(), H >= h ? h : H);
    // The template is 100 units wide, so this is pixels per unit, used for both directions. At 333
    // pixels an edge at unit 50 is expected near 166; the tolerance of one pixel leaves room for
    // rounding.
    const double ratio = shown.Width() / 100.0;
    ASSERT_EQ(album.GetNumberOfFrames(), 3);
    for (int i = 0; i < 3; ++i) {
      CRect frame;
      album.GetFrame(i)->GetWindowRect(&frame);
      album.ScreenToClient(&frame);
      EXPECT_NEAR(frame.left, kThree[i].left * ratio, 1);
      EXPECT_NEAR(frame.top, kThree[i].top * ratio, 1);
      EXPECT_NEAR(frame.right, kThree[i].right * ratio, 1);
      EXPECT_NEAR(frame.bottom, kThree[i].bottom * ratio, 1);
    }
  });
  // A landscape page of orientation 1 on 6 x 4 paper: the box's width, the
  // height of the box's width squared over its height, centred in the box.
  Template wide({{10, 10, 140, 90}}, {}, 150, 100);
  wide.t->iOrientation = 1;
  page.on([&](CGUIAlbumCtrl& album) {
    // The album is called directly here, with the paper's width and height swapped to 6 and 4, and
    // 1 is its answer for success.
    ASSERT_EQ(album.CreateTemplateControls(wide.t, 6, 4, 0), 1);
    CRect shown;
    album.GetWindowRect(&shown);
    const int W = area.Width(), H = area.Height();
    const int h = static_cast<int>(W * 4.0 / 6 + 0.5), w = static_cast<int>(H * 6.0 / 4 + 0.5);
    const int boxW = H >= h ? W : w, boxH = H >= h ? h : H;
    // For an area of 400 by 500 the box is 400 by 267, and 400 * 400 / 267 gives a height of 599.
    // The cast cuts the fraction off instead of rounding, and the expectation has to do the same
    // to match to the pixel.
    const int height = static_cast<int>(static_cast<double>(boxW) * boxW / boxH);
    EXPECT_EQ(shown.Width(), boxW);
    EXPECT_EQ(shown.Height(), height);
    // Half the box less half the page is negative when the page is taller than the box: 133.5 -
    // 299.5 puts the top 166 pixels above the area's.
    EXPECT_EQ(shown.top, area.top + static_cast<int>(boxH / 2.0 - height / 2.0));
  });
}

TEST_F(AlbumTest, AnAlbumHoldsTwentyPagesAndTellsThePageWhichItShows) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // The layout may already have told the page something; forgetting it leaves just what the
  // NextPage calls send to be counted.
  page.forget();
  page.on([](CGUIAlbumCtrl& album) {
    for (int i = 0; i < 25; ++i) album.NextPage();
  });
  std::vector<ControlsHost::Notification> info = page.sent(CGUIAlbumCtrl::kPageInfoMessage);
  // The album starts on page 1, so 19 of the 25 calls reach a new page, up to page 20. The
  // remaining six change nothing and send nothing.
  ASSERT_EQ(info.size(), 19u);
  // The high word is the page shown and the low word the number of pages: the first step gives 2
  // of 2, the last 0x14 of 0x14, which is 20 of 20.
  EXPECT_EQ(info.front().wParam, 0x00020002u);
  EXPECT_EQ(info.back().wParam, 0x00140014u);
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetTotalNumberOfPages(), 20);
    album.PreviousPage();
    EXPECT_EQ(album.GetCurrentPage(), 19);
    // No picture was dropped in this test, so pages without pictures are counted in the list as
    // well.
    EXPECT_EQ(album.GetFilledTemplateList()->GetCount(), 20);
  });
}

TEST_F(AlbumTest, DeletingPagesShowsTheFollowingPageAsTheRemindValueAllows) {
  // One deletion from an album of three pages. A remind of nullopt stands for a value missing from
  // the registry, not for zero.
  struct Row {
    std::optional<DWORD> remind;
    int page;         // the page shown when deleting
    int shownAfter;   // the page shown then
    CString picture;  // and its picture
    bool dialog;
  };
  // Stored values 0 and 2 both delete without asking, while a missing value brings up the dialog.
  // Between them the rows delete the first, the middle and the last page, since the page shown
  // next is chosen differently at the end.
  const Row rows[] = {
      {0, 2, 2, kC, false},  // page 2 of 3: the former page 3
      {2, 3, 2, kB, false},  // the last page: the new last page
      {0, 1, 1, kB, false},  // the first page: the former page 2
      {std::nullopt, 2, 2, kC, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("page " + std::to_string(row.page));
    setRemind(row.remind);
    // A new page for each row brings the album back to a single empty page, so the counts below do
    // not depend on the rows before.
    AlbumPage page;
    Template three(kThree);
    page.layout(three.t);
    // Three pages, each with its own picture in its first frame.
    const char* pictures[] = {kA, kB, kC};
    // The layout already made page 1, so NextPage is skipped on the first round. After the loop
    // the album shows page 3, from which the walk back to row.page starts.
    for (int p = 0; p < 3; ++p) {
      if (p) page.on([](CGUIAlbumCtrl& album) { album.NextPage(); });
      ASSERT_TRUE(page.drop({pictures[p]}, page.centreOf(0)));
    }
    page.on([&](CGUIAlbumCtrl& album) {
      while (album.GetCurrentPage() > row.page) album.PreviousPage();
    });
    page.forget();
    if (row.dialog) {
      // The dialog is modal: page.on does not return until DeletePage has its answer. The person
      // therefore has to be a second thread, started before the call, or the test would wait for
      // itself.
      std::thread person([&] {
        HWND dialog = page.ui.waitFor(Query::ofText("Confirm Delete"));
        ASSERT_NE(dialog, nullptr);
        // With no stored value the box starts out checked. It is left that way here, and the value
        // read after the dialog is then 1.
        EXPECT_EQ(SendMessageA(page.ui.child(dialog, CAlbumDeleteWarningDlg::kRemindBox), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "controls-album-delete-page"),
                  std::vector<std::string>{});
        ASSERT_TRUE(page.ui.click(page.ui.child(dialog, CAlbumDeleteWarningDlg::kYesButton)));
      });
      page.on([](CGUIAlbumCtrl& album) { album.DeletePage(); });
      // Joined before the checks go on, because the thread uses page by reference and a
      // std::thread destroyed while still joinable ends the program.
      person.join();
      EXPECT_EQ(CAlbumDeleteWarningDlg::ReadRemind(), 1u);
    } else {
      page.on([](CGUIAlbumCtrl& album) { album.DeletePage(); });
    }
    page.on([&](CGUIAlbumCtrl& album) {
      EXPECT_EQ(album.GetTotalNumberOfPages(), 2);
      EXPECT_EQ(album.GetCurrentPage(), row.shownAfter);
    });
    // The counts alone would not show that the right page went, so the picture is compared too:
    // deleting page 2 of a, b, c has to leave c in view.
    EXPECT_EQ(page.pathOf(0), row.picture);
    std::vector<ControlsHost::Notification> info = page.sent(CGUIAlbumCtrl::kPageInfoMessage);
    ASSERT_FALSE(info.empty());
    // Just the last message is held to a value, as it is the one the page is left with. Showing
    // page 1 of 2 makes it 0x00010002.
    EXPECT_EQ(info.back().wParam, static_cast<WPARAM>(MAKEWPARAM(2, row.shownAfter)));
  }
}

TEST_F(AlbumTest, PageTwoOfThreeIsToldAs0x00020003) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // Two steps lead to page 3 of 3, and their messages are forgotten, so that the single step back
  // below has to be the one message found.
  page.on([](CGUIAlbumCtrl& album) {
    album.NextPage();
    album.NextPage();
  });
  page.forget();
  page.on([](CGUIAlbumCtrl& album) { album.PreviousPage(); });
  std::vector<ControlsHost::Notification> info = page.sent(CGUIAlbumCtrl::kPageInfoMessage);
  ASSERT_EQ(info.size(), 1u);
  // The high word 2 is the page shown and the low word 3 the total. Swapped words would read
  // 0x00030002, which is why a case with two different numbers is used.
  EXPECT_EQ(info[0].wParam, 0x00020003u);
  EXPECT_EQ(info[0].lParam, 0);
}

TEST_F(AlbumTest, OneFileFillsAnEmptyFrameAndAFilledOneOnlyWhenThePersonSaysYes) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // Receives the effect the drop target reported while the files were over the frame, apart from
  // whether the drop itself was taken.
  DROPEFFECT over = 0;
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0), &over));
  EXPECT_EQ(over, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(page.pathOf(0), kA);
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetActiveControl(), 0); });
  // The page hears which frame is selected: its index and type, and the frame.
  std::vector<ControlsHost::Notification> selected = page.sent(CGUIAlbumCtrl::kFrameSelectedMessage);
  ASSERT_FALSE(selected.empty());
  // The low word is the frame's index and the high word its type. The last message counts, since a
  // drop may tell of the selection more than once.
  EXPECT_EQ(selected.back().wParam, static_cast<WPARAM>(MAKEWPARAM(0, kTemplateItemPicture)));
  EXPECT_EQ(selected.back().lParam,
            page.ask<LPARAM>([](CGUIAlbumCtrl& album) { return reinterpret_cast<LPARAM>(album.GetFrame(0)); }));
  struct Row {
    int answer;
    CString after;
  };
  // The order of the rows matters: No leaves a.bmp in place, so the second round again meets a
  // filled frame, and Yes then puts b.bmp there.
  for (const Row& row : {Row{IDNO, kA}, Row{IDYES, kB}}) {
    // DropFiles is called on the album directly so that the question comes up inside answering,
    // which gives the listed answers in turn and returns the texts that were asked.
    const std::vector<std::string> asked =
        page.answering({row.answer}, [&](CGUIAlbumCtrl& album) { album.DropFiles(kB, 1, page.centreOf(0), 0); });
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(page.pathOf(0), row.after);
  }
  // Not a picture: nothing changes and nobody is asked.
  ASSERT_TRUE(center::testing::writePicture("C:\\Photos\\x.bmp", 10, 10, 96));
  // The file really exists and has four bytes in it, so the empty frame afterwards is due to what
  // the file is and not to a missing path.
  HANDLE file = CreateFileA("C:\\Photos\\note.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, "text", 4, &written, nullptr);
  CloseHandle(file);
  page.drop({"C:\\Photos\\note.txt"}, page.centreOf(1));
  EXPECT_EQ(page.pathOf(1), "");
}

TEST_F(AlbumTest, TheSameFileDroppedTwiceOffersToFillEveryEmptyPictureFrame) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  // Onto the filled frame again: the replace question, then auto-fill.
  const std::vector<std::string> asked =
      page.answering({IDYES, IDYES}, [&](CGUIAlbumCtrl& album) { album.DropFiles(kA, 1, page.centreOf(0), 0); });
  // The two answers are used in order, the first for replacing and the second for filling the
  // rest. Dropping a different file on the filled frame, as in the test before, asks just once.
  EXPECT_EQ(asked.size(), 2u);
  // The question was asked for frame 0, but the check runs over all three frames, because the
  // second Yes has to reach frames 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(page.pathOf(i), kA) << i;
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetNumEmptyFrames(kTemplateItemPicture), 0);
    EXPECT_EQ(album.GetFilledFrameCount(), 3);
  });
}

TEST_F(AlbumTest, APictureDraggedOntoAnotherFrameMovesThere) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  // The drag starts in frame 0 and ends in frame 2, with frame 1 between them left out. The path
  // checks show a move: the source frame ends up empty, where a copy would leave the file in both.
  ASSERT_TRUE(page.dragPicture(0, 2));
  EXPECT_EQ(page.pathOf(2), kA);
  EXPECT_EQ(page.pathOf(0), "");
}

TEST_F(AlbumTest, FiveFilesOnThreeFramesGoOnANewPageButAreDroppedAtPageTwenty) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // The first page takes a, b and c; d and e go on a second page made for them, which is also the
  // page shown afterwards, with its third frame left empty.
  ASSERT_TRUE(page.drop({kA, kB, kC, kD, kE}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetTotalNumberOfPages(), 2);
    EXPECT_EQ(album.GetCurrentPage(), 2);
  });
  EXPECT_EQ(page.pathOf(0), kD);
  EXPECT_EQ(page.pathOf(1), kE);
  EXPECT_EQ(page.pathOf(2), "");
  page.on([](CGUIAlbumCtrl& album) {
    album.PreviousPage();
    CFilledTemplateList* pages = album.GetFilledTemplateList();
    ASSERT_EQ(pages->GetCount(), 2);
    // The list counts from 0 while GetCurrentPage counts from 1, so page 1 is the template at
    // index 0.
    QZVTemplate* first = pages->GetTemplateAt(0);
    EXPECT_STREQ(first->lpTemplateItemArray[0].lpPathStr, kA);
    EXPECT_STREQ(first->lpTemplateItemArray[1].lpPathStr, kB);
    EXPECT_STREQ(first->lpTemplateItemArray[2].lpPathStr, kC);
    // From page 1 the first call goes to page 2 and the next 18 make pages 3 to 20. The twentieth
    // call finds the album full and changes nothing.
    for (int i = 0; i < 20; ++i) album.NextPage();
    EXPECT_EQ(album.GetCurrentPage(), 20);
  });
  // Page 20 has room for three pictures and no page can follow it, so d and e are left out. The
  // drop still counts as taken.
  ASSERT_TRUE(page.drop({kA, kB, kC, kD, kE}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetTotalNumberOfPages(), 20);
    EXPECT_EQ(album.GetCurrentPage(), 20);
  });
  EXPECT_EQ(page.pathOf(0), kA);
  EXPECT_EQ(page.pathOf(2), kC);
}

TEST_F(AlbumTest, SeveralFilesOnAFilledFirstFrameAskFirstAndNoPlacesNone) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  // DropFiles takes its names in one string, a newline after each name and one more at the end,
  // with the count passed beside it. The one question covers the whole drop, so No also keeps
  // c.bmp out of the empty frame 1.
  const std::vector<std::string> asked = page.answering(
      {IDNO}, [&](CGUIAlbumCtrl& album) { album.DropFiles(CString(kB) + "\n" + kC + "\n\n", 2, page.centreOf(0), 0); });
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(page.pathOf(0), kA);
  EXPECT_EQ(page.pathOf(1), "");
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetTotalNumberOfPages(), 1); });
}

TEST_F(AlbumTest, TheFirstFilledFrameTellsThePageBeforeItsFillAndTheLastEmptiedTellsItIsEmpty) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  page.forget();
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  ASSERT_TRUE(page.drop({kB}, page.centreOf(1)));
  // Messages are read in the order they arrived and reduced to two kinds, which makes the order
  // itself testable: 2588 once, before the first fill, then 2585 for each of the two fills.
  std::vector<UINT> fills;
  for (UINT m : page.messages())
    if (m == 2585 || m == 2588) fills.push_back(m);
  EXPECT_EQ(fills, (std::vector<UINT>{2588, 2585, 2585}));
  page.forget();
  // Frame 0 still holds a picture, so the album is not empty and says nothing about it. The
  // selection passes to frame 0.
  page.on([](CGUIAlbumCtrl& album) { album.GetFrame(1)->OnClear(); });
  EXPECT_TRUE(page.sent(CGUIAlbumCtrl::kAlbumEmptyMessage).empty());
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetActiveControl(), 0); });
  page.on([](CGUIAlbumCtrl& album) { album.GetFrame(0)->OnClear(); });
  // Exactly one message: it comes when the last picture goes, not once for each frame cleared.
  EXPECT_EQ(page.sent(CGUIAlbumCtrl::kAlbumEmptyMessage).size(), 1u);
  // The selection is posted: none now.
  std::vector<ControlsHost::Notification> selected = page.sent(CGUIAlbumCtrl::kFrameSelectedMessage);
  ASSERT_FALSE(selected.empty());
  // 0xFFFF is what an index of -1 leaves in a 16-bit word, meaning no frame; the frame pointer in
  // lParam is then 0 as well.
  EXPECT_EQ(selected.back().wParam, static_cast<WPARAM>(MAKEWPARAM(0xFFFF, 9)));
  EXPECT_EQ(selected.back().lParam, 0);
}

TEST_F(AlbumTest, ABorderOfWidthSevenIsDrawnTwoPixelsWideAndChecksNoWidth) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  three.t->bBorder = TRUE;
  // 7 matches none of the three widths in the menu: it draws with the pen of two pixels but leaves
  // the menu without a check mark. The two halves of this test depend on that.
  three.t->iBorderWidth = 7;
  three.t->rgbBorder = RGB(255, 0, 0);
  page.layout(three.t);  // a template given again takes its border
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.IsBorderShown(), 1);
    EXPECT_EQ(album.GetBorderPenWidth(), 2);
  });
  // The page's picture: red pixels on the row through the middle, left edge.
  const int red = page.ask<int>([&](CGUIAlbumCtrl& album) {
    CWnd* host = album.GetParent();
    CRect rect;
    album.GetWindowRect(&rect);
    host->ScreenToClient(&rect);
    CClientDC screen(host);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CRect client;
    host->GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    album.DrawAlbumControl(&memory);
    int count = 0;
    // Looks at twelve columns from the album's left edge on two rows, one near the top and one
    // through the middle. A column counts once even if both rows are red, so an upright line two
    // pixels wide gives 2.
    for (int x = rect.left; x < rect.left + 12; ++x)
      if (memory.GetPixel(x, rect.top + 5 * rect.Height() / 100 + 2) == RGB(255, 0, 0) ||
          memory.GetPixel(x, rect.CenterPoint().y) == RGB(255, 0, 0))
        ++count;
    // The album's bitmap has to leave the DC before the local CBitmap is destroyed at the end of
    // the block.
    memory.SelectObject(old);
    return count;
  });
  EXPECT_EQ(red, 2);
  // The context menu: the border shown, no width checked.
  UINT states[4] = {};
  // CTShowContextMenu holds the page's thread until the menu closes, so a second thread reads the
  // states. Its own page.on still gets through, because an open menu keeps dispatching messages.
  std::thread person([&] {
    HWND menu = page.ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    page.on([&](CGUIAlbumCtrl& album) {
      states[0] = GetMenuState(album.GetPopupMenu()->m_hMenu, CGUIAlbumCtrl::kShowBorderCommand, MF_BYCOMMAND);
      HMENU widths = album.GetBorderWidthMenu()->m_hMenu;
      states[1] = GetMenuState(widths, CGUIAlbumCtrl::kThinBorderItem, MF_BYCOMMAND);
      states[2] = GetMenuState(widths, CGUIAlbumCtrl::kMediumBorderItem, MF_BYCOMMAND);
      states[3] = GetMenuState(widths, CGUIAlbumCtrl::kThickBorderItem, MF_BYCOMMAND);
    });
    // Without this the menu would stay open, the call that shows it would not return and the join
    // below would not be reached.
    page.ui.closeMenus(menu);
  });
  page.on([&](CGUIAlbumCtrl& album) {
    // Built as a right click builds it, then shown.
    album.ModifyAlbumCtrlStyle(CGUIAlbumCtrl::kMenuBorder, 0);
    album.CTShowContextMenu(1);
  });
  // The states are written on the other thread, so they are read only after it has ended.
  person.join();
  EXPECT_TRUE(states[0] & MF_CHECKED);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(states[i] & MF_CHECKED) << i;
}

TEST_F(AlbumTest, FilledTemplatesHandedOutSurviveLaterEdits) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  // The list is taken while page 1 holds a.bmp and is kept across a replaced picture and a new
  // page. One page with a.bmp afterwards shows that it holds copies and not the album's live
  // state.
  CFilledTemplateList* pages =
      page.ask<CFilledTemplateList*>([](CGUIAlbumCtrl& album) { return album.GetFilledTemplateList(); });
  ASSERT_NE(pages, nullptr);
  page.answering({IDYES}, [&](CGUIAlbumCtrl& album) { album.DropFiles(kB, 1, page.centreOf(0), 0); });
  page.on([](CGUIAlbumCtrl& album) { album.NextPage(); });
  ASSERT_EQ(pages->GetCount(), 1);
  EXPECT_STREQ(pages->GetTemplateAt(0)->lpTemplateItemArray[0].lpPathStr, kA);
  page.on([](CGUIAlbumCtrl& album) {
    // Page 2 is in view by now, yet the template handed out is page 1's, and it has the new
    // picture, unlike the list taken earlier.
    QZVTemplate* first = album.GetFilledQZVTemplate();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->lpTemplateItemArray[0].lpPathStr, kB);
  });
}

TEST_F(AlbumTest, ThePaperSizeChangesWithoutAQuestionOnlyWhenNothingIsStored) {
  AlbumPage page;
  Template three(kThree);
  three.t->iPaperSize = 9;
  page.layout(three.t);
  // The album has a page but no picture, so a size other than the template's 9 is accepted at once
  // with 1.
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.SetPaperSize(5), 1); });
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    album.NextPage();
    // 9 is the size the template was laid out with. It gets 0 and no question, although pictures
    // are stored, since nothing would have to be given up for it.
    EXPECT_EQ(album.SetPaperSize(9), 0);
  });
  std::vector<std::string> asked =
      page.answering({IDNO}, [](CGUIAlbumCtrl& album) { EXPECT_EQ(album.SetPaperSize(5), 0); });
  // The question was asked and answered No: the size is turned down with 0 and both pages stay.
  EXPECT_EQ(asked.size(), 1u);
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetTotalNumberOfPages(), 2); });
  asked = page.answering({IDYES}, [](CGUIAlbumCtrl& album) { EXPECT_EQ(album.SetPaperSize(5), 1); });
  EXPECT_EQ(asked.size(), 1u);
  page.on([](CGUIAlbumCtrl& album) {
    // Yes gives up the stored pages, and the album starts over on a single one. That is also why
    // the next change of size needs no question.
    EXPECT_EQ(album.GetTotalNumberOfPages(), 1);
    EXPECT_EQ(album.GetCurrentPage(), 1);
    EXPECT_EQ(album.SetPaperSize(7), 1);  // nothing stored any more
  });
}

TEST_F(AlbumTest, ItemTextsAreCopiedOnlyAsFarAsTheyReach) {
  AlbumPage page;
  Template three(kThree);
  TemplateItem& item = three.t->lpTemplateItemArray[1];
  item.lpPathStr = copyOf(kB);
  // The path has 15 characters. The claimed length is an upper bound for the copy and not a
  // promise, so the copy has to end at the terminating zero.
  item.iszPathStr = 4000;  // longer than the text
  item.szReserved = copyOf("r");
  // The text is a single character, while the claim is 2 to the power of 30. Reserving or copying
  // by the claim would mean a gigabyte.
  item.iszReserved = 1 << 30;
  page.layout(three.t);
  EXPECT_EQ(page.pathOf(1), kB);
  page.on([](CGUIAlbumCtrl& album) {
    CFilledTemplateList* pages = album.GetFilledTemplateList();
    ASSERT_EQ(pages->GetCount(), 1);
    const TemplateItem& stored = pages->GetTemplateAt(0)->lpTemplateItemArray[1];
    // What the album hands out again carries the real length, 15, so the wrong one does not travel
    // on into stored templates.
    EXPECT_EQ(stored.iszPathStr, static_cast<int>(std::strlen(kB)));
  });
}

TEST_F(AlbumTest, ANameTooLongForAFrameIsSkippedAndTheOthersPlaced) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // A picture of 259 characters, and a name that begins with it: cut to
  // a frame's buffer, the longer name would be that picture.
  std::string shorter = "C:\\Photos\\" + std::string(120, 'n') + "\\" + std::string(120, 'm') + "\\";
  // The part so far has 10 + 120 + 1 + 120 + 1 = 252 characters, so three letters and the four of
  // ".bmp" make 259. With its terminating zero that fills a buffer of MAX_PATH, 260, exactly.
  shorter += std::string(259 - shorter.size() - 4, 'p') + ".bmp";
  ASSERT_EQ(shorter.size(), 259u);
  // CreateDirectoryA makes one level at a time, so the outer directory comes first. The results
  // are not checked here; a missing directory would show when the picture is written.
  CreateDirectoryA(("C:\\Photos\\" + std::string(120, 'n')).c_str(), nullptr);
  CreateDirectoryA(("C:\\Photos\\" + std::string(120, 'n') + "\\" + std::string(120, 'm')).c_str(), nullptr);
  ASSERT_TRUE(writePicture(shorter, 40, 30, 96));
  const std::string longName = shorter + ".bak";
  // The name of 263 characters stands between two good ones to show that it uses up no frame:
  // b.bmp goes to frame 1, not to frame 2.
  ASSERT_TRUE(page.drop({kA, longName, kB}, page.centreOf(0)));
  EXPECT_EQ(page.pathOf(0), kA);
  EXPECT_EQ(page.pathOf(1), kB);
  EXPECT_EQ(page.pathOf(2), "");
}

TEST_F(AlbumTest, ThePagesMenuClearsEveryFrameAndThePageHearsItIsEmpty) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA, kB}, page.centreOf(0)));
  page.forget();
  // A right click beside the frames: the three entries of the default style.
  ASSERT_TRUE(page.ui.rightClickAt(page.albumWindow(), POINT{3, 3}));
  HWND menu = page.ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(page.ui.menuItems(menu).size(), 3u);
  ASSERT_TRUE(page.ui.chooseMenuItem(menu, CGUIAlbumCtrl::kClearAllCommand));
  // The command is carried out on the page's thread after the choice has returned here, so the
  // test waits for the message before it reads the frames.
  ASSERT_TRUE(page.ui.waitUntil([&] { return !page.sent(CGUIAlbumCtrl::kAlbumEmptyMessage).empty(); }));
  EXPECT_EQ(page.pathOf(0), "");
  EXPECT_EQ(page.pathOf(1), "");
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetFilledFrameCount(), 0);
    // The menu object lives just while the menu is in use; once the command is done the album
    // gives null again.
    EXPECT_EQ(album.GetPopupMenu(), nullptr);
  });
}

TEST_F(AlbumTest, ANewTemplateKeepsThePicturesInReadingOrderAndBecomesTheNewPagesTemplate) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA, kB, kC}, page.centreOf(0)));
  // Two frames side by side, the right one first in the item array.
  Template two({{52, 10, 92, 60}, {8, 10, 48, 60}});
  // Three pictures meet two frames: a and b are placed from left to right and c finds no frame.
  // The array order is turned round so that filling by index would fail the checks below.
  page.layout(two.t);
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetNumberOfFrames(), 2); });
  EXPECT_EQ(page.pathOf(1), kA);  // the left one: first in reading order
  EXPECT_EQ(page.pathOf(0), kB);
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetFilledFrameCount(), 2);
    // The new page is built from the template given last, so it has two frames and not three, and
    // both are empty. Going back then has to bring the first page's pictures into the same frames.
    album.NextPage();
    EXPECT_EQ(album.GetNumberOfFrames(), 2);
    EXPECT_EQ(album.GetNumEmptyFrames(kTemplateItemPicture), 2);
    album.PreviousPage();
  });
  EXPECT_EQ(page.pathOf(1), kA);
  EXPECT_EQ(page.pathOf(0), kB);
}

TEST_F(AlbumTest, APageLeftAndShownAgainKeepsItsPicturesTurnAndFit) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  ASSERT_TRUE(page.drop({kA, kB}, page.centreOf(0)));
  CRect visible;
  // Turn and fit are changed on different frames, so one cannot hide the loss of the other. The
  // visible part is read after the turn, as that is the state that has to come back.
  page.on([&](CGUIAlbumCtrl& album) {
    album.GetFrame(0)->OnRotate();
    dynamic_cast<CGUIPicFrame*>(album.GetFrame(1))->OnShowFullImage();
    visible = album.GetFrame(0)->GetVisibleRect();
    album.NextPage();
    album.PreviousPage();
  });
  EXPECT_EQ(page.pathOf(0), kA);
  EXPECT_EQ(page.pathOf(1), kB);
  page.on([&](CGUIAlbumCtrl& album) {
    // A full rebuild of the page lies between: leaving it stores the frames, and coming back sets
    // them up from what was stored. The path alone would not show that the turn of 90 degrees and
    // the fit were kept.
    EXPECT_EQ(album.GetFrame(0)->GetRotation(), 90);
    EXPECT_EQ(album.GetFrame(0)->GetVisibleRect(), visible);
    EXPECT_EQ(dynamic_cast<CGUIPicFrame*>(album.GetFrame(1))->IsFill(), 0);
    EXPECT_EQ(album.GetFilledFrameCount(), 2);
  });
}

TEST_F(AlbumTest, FilesDraggedFromTheShellLandOnThePictureFrameUnderThePointerButNotOnAText) {
  AlbumPage page;
  // The second argument lists the indices of text items, so frame 2 is a text and the other two
  // are pictures.
  Template mixed({{10, 10, 90, 60}, {10, 65, 90, 115}, {10, 120, 90, 140}}, {2});
  page.layout(mixed.t);
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(page.ui, page.albumWindow(), page.centreOf(1), {kB}),
            static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(page.pathOf(1), kB);
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(page.ui, page.albumWindow(), page.centreOf(2), {kA}),
            static_cast<DWORD>(DROPEFFECT_NONE));
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_TRUE(album.GetFrame(2)->IsEmpty());
    // The refused drop over the text did not move the selection, which stays with the frame that
    // took the first file.
    EXPECT_EQ(album.GetActiveControl(), 1);
  });
}

TEST_F(AlbumTest, HitTestingAndReadingOrderFollowTheZOrderAndPlaceOfEachFrame) {
  AlbumPage page;
  // Frame 0 over frame 1 by z-order 0; frame 2 of z-order 5 on three
  // frames is never found; frames 3 and 4 stand in one place with one
  // z-order.
  Template layered({{10, 10, 60, 60}, {30, 30, 90, 90}, {10, 95, 40, 120}, {50, 95, 90, 120}, {50, 95, 90, 120}});
  // Five frames have places 0 to 4 in the z-order. The 5 of frame 2 lies beyond the last, and 3 is
  // given twice.
  const int orders[] = {0, 1, 5, 3, 3};
  for (int i = 0; i < 5; ++i) layered.t->lpTemplateItemArray[i].iZorder = orders[i];
  page.layout(layered.t);
  // The centre of frame 0 is at unit 35 both ways and frame 1 begins at unit 30, so this point,
  // ten pixels further in, lies in both frames.
  const CPoint overlap = page.centreOf(0) + CSize(10, 10);
  page.on([&](CGUIAlbumCtrl& album) {
    // Starts with a value that is not the expected type, so the check below fails if FindControl
    // does not write it.
    DWORD type = 7;
    EXPECT_EQ(album.FindControl(overlap, &type), 0);
    EXPECT_EQ(type, kTemplateItemPicture);
    EXPECT_EQ(album.FindControl(page.centreOf(2)), -1);
    EXPECT_EQ(album.FindControl(CPoint(1, 1)), -1);
    // Reading order: top edge, then left edge, then z-order.
    EXPECT_EQ(album.FindNextControl(-1, -1), 0);
    EXPECT_EQ(album.FindNextControl(0, -1), 1);
    // Frame 2 cannot be hit with the pointer, but reading order goes by place, so it is still
    // found here. The first argument is the frame to go on from, -1 for the beginning, and a
    // second argument of -1 accepts any type.
    EXPECT_EQ(album.FindNextControl(1, -1), 2);
    EXPECT_EQ(album.FindNextControl(2, -1), 3);
    // The frame in frame 3's place and order is passed over.
    EXPECT_EQ(album.FindNextControl(3, -1), -1);
    // Asking for a text among five picture frames gives -1, the same answer as at the end of the
    // order.
    EXPECT_EQ(album.FindNextControl(-1, kTemplateItemText), -1);
  });
}

TEST_F(AlbumTest, ADragOverATextFrameIsRefusedAndThePictureFrameActiveBeforeIsActiveAgain) {
  AlbumPage page;
  Template mixed({{10, 10, 90, 60}, {10, 65, 90, 115}, {10, 120, 90, 140}}, {2});
  page.layout(mixed.t);
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0)));
  page.on([&](CGUIAlbumCtrl& album) {
    COleDataSource source;
    // From here the data source owns the memory block with the file names, so the test does not
    // free it.
    source.CacheGlobalData(CF_HDROP, platform::shell::makeDropFiles({kB}));
    COleDataObject data;
    // FALSE keeps the data object from releasing the source's interface: the source is a local and
    // goes by itself, after the data object, which was declared later.
    data.Attach(source.GetInterface(), FALSE);
    CAlbumDropTarget* target = album.GetAlbumDropTarget();
    EXPECT_EQ(target->OnDragOver(&album, &data, 0, page.centreOf(1)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(album.GetActiveControl(), 1);
    EXPECT_EQ(target->OnDragOver(&album, &data, 0, page.centreOf(2)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // Passing over frame 1 made it active, but that was a passing state of the drag. Over the text
    // the selection goes back to frame 0, which was active before the drag began.
    EXPECT_EQ(album.GetActiveControl(), 0);
    EXPECT_EQ(album.GetFrame(2)->GetFrameType(), kTemplateItemText);
  });
  EXPECT_FALSE(page.drop({kB}, page.centreOf(2)));
  page.on([](CGUIAlbumCtrl& album) { EXPECT_TRUE(album.GetFrame(2)->IsEmpty()); });
}

TEST_F(AlbumTest, GalleryAPageOfPhotosAndATextWithItsBorder) {
  AlbumPage page;
  Template layout({{8, 8, 48, 60}, {52, 8, 92, 60}, {8, 66, 92, 124}, {8, 128, 92, 144}}, {3});
  TemplateItem& caption = layout.t->lpTemplateItemArray[3];
  caption.lpTextStr = copyOf("\xBA\xA3\xB1\xDF\xB5\xC4\xCF\xC4\xCC\xEC");  // "海边的夏天"
  // The length is in bytes, not characters: five characters of two bytes each.
  caption.iszTextSize = 10;
  // A negative height asks for characters 16 units high; a positive one would be the height of the
  // whole line cell.
  caption.LogFont.lfHeight = -16;
  caption.LogFont.lfWeight = FW_BOLD;
  // 134 is GB2312_CHARSET, which fits the bytes of the text and of the font name.
  caption.LogFont.lfCharSet = 134;
  std::strcpy(caption.LogFont.lfFaceName, "\xCB\xCE\xCC\xE5");  // "宋体"
  caption.rgbFont = RGB(0x20, 0x40, 0x80);
  caption.rgbBkgnd = RGB(255, 255, 255);
  page.layout(layout.t);
  layout.t->bBorder = TRUE;
  layout.t->iBorderWidth = 10;
  layout.t->rgbBorder = RGB(0x30, 0x50, 0x90);
  page.layout(layout.t);
  ASSERT_TRUE(writePicture("C:\\Photos\\tall.bmp", 300, 400, 254));
  ASSERT_TRUE(page.drop({"C:\\Photos\\tall.bmp", kA, kB}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_FALSE(album.GetFrame(3)->IsEmpty());
    // Three pictures were dropped, so the fourth filled frame is the text: a caption with words
    // counts as filled.
    EXPECT_EQ(album.GetFilledFrameCount(), 4);
    // The page is marked for painting and painted at once, so that the picture taken next shows
    // the finished page and not one still waiting for its paint message.
    album.GetParent()->Invalidate();
    album.GetParent()->UpdateWindow();
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page.window(), "controls-album-page-text"),
            std::vector<std::string>{});
}

TEST_F(AlbumTest, GalleryAPageOfPhotosWithItsBorder) {
  AlbumPage page;
  // Two photos side by side over a wide one, turned and fitted as dropped.
  Template layout(kPhotos);
  layOutInABorder(page, layout, 10);
  ASSERT_TRUE(writePicture("C:\\Photos\\tall.bmp", 300, 400, 254));
  // The upright picture comes first because files are placed in order and the first of these
  // frames is an upright one, while the wide b.bmp goes to the wide frame below.
  ASSERT_TRUE(page.drop({"C:\\Photos\\tall.bmp", kA, kB}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    album.GetParent()->Invalidate();
    album.GetParent()->UpdateWindow();
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page.window(), "controls-album-page"), std::vector<std::string>{});
}

TEST_F(AlbumTest, ABackgroundColourChosenFromThePagesMenuPaintsThePageAndALaterAnswerChangesNothing) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  page.on([](CGUIAlbumCtrl& album) { album.ModifyAlbumCtrlStyle(CGUIAlbumCtrl::kMenuBackground, 0); });
  // Between the album's edge and the first frame.
  const CPoint beside = page.ask<CPoint>([](CGUIAlbumCtrl& album) {
    CRect frame;
    album.GetFrame(0)->GetWindowRect(&frame);
    album.ScreenToClient(&frame);
    // Three pixels left of the frame at half its height, a point where nothing but the page's
    // background is painted.
    return CPoint(frame.left - 3, frame.CenterPoint().y);
  });
  // Makes sure that the margin is wide enough: nearer to zero the point could fall on the line
  // drawn along the album's edge and the colour read there would be the wrong one.
  ASSERT_GE(beside.x, 8);
  EXPECT_EQ(shownAt(page, beside), RGB(255, 255, 255));

  HWND popup = colourPopupFromMenu(page, CGUIAlbumCtrl::kBackgroundColourCommand);
  ASSERT_NE(popup, nullptr);
  POINT red{}, gold{}, teal{};
  page.on([&](CGUIAlbumCtrl& album) {
    CColourPopup* colours = popupOf(popup);
    ASSERT_NE(colours, nullptr);
    // The popup opens on the page's colour.
    EXPECT_EQ(colours->GetCurrentColour(), RGB(255, 255, 255));
    EXPECT_EQ(colours->GetChosen(), 39);
    // The cells are given by index, and their middles are read on the page's thread while the
    // popup is open, because the mouse steps below need points and not indices.
    red = middleOf(colours->GetCellRect(16));
    gold = middleOf(colours->GetCellRect(25));
    teal = middleOf(colours->GetCellRect(12));
    EXPECT_EQ(album.GetPopupMenu(), nullptr);
  });
  // Passing over colours changes nothing; the release takes the last.
  for (POINT over : {red, gold}) ASSERT_TRUE(page.ui.moveTo(popup, over));
  // Moving over red and gold may show them, but the album's own colour stays white until a button
  // is released on a cell.
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetBackgroundColor(), RGB(255, 255, 255)); });
  ASSERT_TRUE(page.ui.press(popup, teal));
  ASSERT_TRUE(page.ui.release(popup, teal));
  ASSERT_TRUE(page.ui.waitUntilGone(popup));
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetBackgroundColor(), RGB(56, 142, 142));
    // The popup serves both the background and the border, so the border is checked to have stayed
    // black.
    EXPECT_EQ(album.GetBorderColor(), RGB(0, 0, 0));
  });
  EXPECT_EQ(shownAt(page, beside), RGB(56, 142, 142));

  // The request was answered: another "ColorSelected" takes nothing.
  page.on([](CGUIAlbumCtrl& album) {
    // Sends the message the popup would send, with no choice pending. SendMessage returns after it
    // has been handled, so the colours can be read straight away.
    album.SendMessage(ColourSelectedMessage(), RGB(255, 0, 0), 0);
    EXPECT_EQ(album.GetBackgroundColor(), RGB(56, 142, 142));
    EXPECT_EQ(album.GetBorderColor(), RGB(0, 0, 0));
  });
  EXPECT_EQ(shownAt(page, beside), RGB(56, 142, 142));
}

TEST_F(AlbumTest, TheBorderColourIsOfferedOnceTheBorderShowsAndTakesTheColourChosenOrKeepsItsOwnOnEscape) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  page.on([](CGUIAlbumCtrl& album) { album.ModifyAlbumCtrlStyle(CGUIAlbumCtrl::kMenuBorder, 0); });
  // Without the border the entry is greyed; the person shows the border.
  ASSERT_TRUE(page.ui.rightClickAt(page.albumWindow(), POINT{3, 3}));
  HWND menu = page.ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_TRUE(GetMenuState(album.GetPopupMenu()->m_hMenu, CGUIAlbumCtrl::kBorderColourCommand, MF_BYCOMMAND) &
                MF_GRAYED);
  });
  ASSERT_TRUE(page.ui.chooseMenuItem(menu, CGUIAlbumCtrl::kShowBorderCommand));

  // The border's pixels on the row through the first frame, left of it.
  const CPoint row = page.centreOf(0);
  // Each column is read through shownAt, which prints the page anew, so this compares what the
  // page really paints and not what the album has stored. Columns 0 to 11 reach from the album's
  // edge past the border.
  auto borderPixels = [&](COLORREF colour) {
    int count = 0;
    for (int x = 0; x < 12; ++x)
      if (shownAt(page, CPoint(x, row.y)) == colour) ++count;
    return count;
  };
  // The next right click comes after the command: the border shows and its
  // colour is offered.
  ASSERT_TRUE(page.ui.rightClickAt(page.albumWindow(), POINT{3, 3}));
  menu = page.ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.IsBorderShown(), 1);
    const HMENU shown = album.GetPopupMenu()->m_hMenu;
    EXPECT_TRUE(GetMenuState(shown, CGUIAlbumCtrl::kShowBorderCommand, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(shown, CGUIAlbumCtrl::kBorderColourCommand, MF_BYCOMMAND) & MF_GRAYED);
  });
  // The border starts out black like the album's own frame line, so both are counted here. Once
  // the border has another colour, 2 is left.
  EXPECT_EQ(borderPixels(RGB(0, 0, 0)), 1 + 2);  // the album's frame and the medium pen

  struct Case {
    const char* name;
    bool escape;
    COLORREF border;
  };
  // The cases build on each other: the first makes the border red, and Escape then has to leave
  // that red as it is. Turned round, the second expectation would not hold.
  for (const Case& each : {Case{"a cell", false, RGB(255, 0, 0)}, Case{"escape", true, RGB(255, 0, 0)}}) {
    SCOPED_TRACE(each.name);
    // The first round uses the menu that is already open. The exchange leaves null behind, so the
    // second round right-clicks for a menu of its own.
    HWND popup = colourPopupFromMenu(page, CGUIAlbumCtrl::kBorderColourCommand, std::exchange(menu, nullptr));
    ASSERT_NE(popup, nullptr);
    POINT red{}, gold{};
    page.on([&](CGUIAlbumCtrl& album) {
      CColourPopup* colours = popupOf(popup);
      ASSERT_NE(colours, nullptr);
      EXPECT_EQ(colours->GetCurrentColour(), album.GetBorderColor());
      red = middleOf(colours->GetCellRect(16));
      gold = middleOf(colours->GetCellRect(25));
    });
    if (each.escape) {
      // The pointer rests on gold before Escape, so keeping red shows that a colour merely passed
      // over is discarded. The popup needs the focus for the key to reach it.
      ASSERT_TRUE(page.ui.moveTo(popup, gold));
      ASSERT_TRUE(page.ui.focusOn(popup));
      ASSERT_TRUE(page.ui.pressKey(popup, VK_ESCAPE));
    } else {
      ASSERT_TRUE(page.ui.press(popup, red));
      ASSERT_TRUE(page.ui.release(popup, red));
    }
    ASSERT_TRUE(page.ui.waitUntilGone(popup));
    page.on([&](CGUIAlbumCtrl& album) {
      EXPECT_EQ(album.GetBorderColor(), each.border);
      EXPECT_EQ(album.GetBackgroundColor(), RGB(255, 255, 255));
    });
    EXPECT_EQ(borderPixels(each.border), 2);
  }
  // Answered: a later "ColorSelected" leaves the border as it is.
  page.on([](CGUIAlbumCtrl& album) {
    // Both requests are over, one by a choice and one by Escape, so a third colour has nothing to
    // go to.
    album.SendMessage(ColourSelectedMessage(), RGB(0, 0, 255), 0);
    EXPECT_EQ(album.GetBorderColor(), RGB(255, 0, 0));
  });
}

TEST_F(AlbumTest, GalleryThePagesMenuOverAPageOfPhotos) {
  AlbumPage page;
  Template layout(kPhotos);
  layOutInABorder(page, layout, 5);
  ASSERT_TRUE(page.drop({kA, kB, kC}, page.centreOf(0)));
  page.on([](CGUIAlbumCtrl& album) {
    // The two styles add the border's and the background's entries, which makes seven where the
    // default style shows three.
    album.ModifyAlbumCtrlStyle(CGUIAlbumCtrl::kMenuBorder | CGUIAlbumCtrl::kMenuBackground, 0);
    album.GetParent()->Invalidate();
    album.GetParent()->UpdateWindow();
  });
  ASSERT_TRUE(page.ui.rightClickAt(page.albumWindow(), POINT{3, 3}));
  HWND menu = page.ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  // Every entry, the border's enabled as the border shows.
  EXPECT_EQ(page.ui.menuItems(menu).size(), 7u);
  // The picture is taken on the page's thread while the menu is still open, which works because
  // the menu's loop goes on handling messages.
  page.on([&](CGUIAlbumCtrl&) { EXPECT_TRUE(keepWithMenu(page.window(), menu, "controls-album-menu")); });
  ASSERT_TRUE(page.ui.closeMenus(menu));
  // Closing the menu without a choice leaves the background as it was.
  page.on([](CGUIAlbumCtrl& album) { EXPECT_EQ(album.GetBackgroundColor(), RGB(255, 255, 255)); });
}

TEST_F(AlbumTest, PicturesDraggedFromAListOfAnotherProcessFillThePictureFramesFromTheOneUnderThePointer) {
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // The folder is apart from the other pictures so that the list, which drags all it shows, brings
  // just these two files.
  for (const char* path : {"C:\\From\\one.bmp", "C:\\From\\two.bmp"}) ASSERT_TRUE(writePicture(path, 400, 300, 254));
  // Beside the page, so that nothing covers the album.
  const RECT shown = page.ui.screenRect(page.window());
  PeerList list("C:\\From", shown.right + 10, page.ui);
  ASSERT_NE(list.window, nullptr);
  // 1 is the identifier of the list control inside the peer's window; the drag has to start in it
  // and not in the frame around it.
  HWND view = page.ui.child(list.window, 1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(page.ui.dragOnto(view, POINT{12, 6}, page.albumWindow(), page.centreOf(1)));
  // The peer puts the effect it was given into its title, so this shows that the source in the
  // other process learned of the copy. Waiting for it also makes sure that the drop is over before
  // the frames are read.
  EXPECT_TRUE(page.ui.waitFor(Query::ofText("Peer List effect " + std::to_string(DROPEFFECT_COPY))));
  EXPECT_EQ(page.pathOf(1), "C:\\From\\one.bmp");
  EXPECT_EQ(page.pathOf(2), "C:\\From\\two.bmp");
  // Filling starts at the frame under the pointer and goes on from there, so the earlier frame 0
  // stays empty although it had room.
  EXPECT_EQ(page.pathOf(0), "");
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetFilledFrameCount(), 2);
    // Two files from frame 1 on just fill frames 1 and 2, so no second page is made.
    EXPECT_EQ(album.GetTotalNumberOfPages(), 1);
  });
}

}  // namespace
}  // namespace album_test
