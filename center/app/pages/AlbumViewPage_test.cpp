// The album view page as the left-side sheet holds it, on the center's
// resources: a template page shown with a real photo in every picture frame,
// drawn without the album's outline, refusing photos dropped from the
// shell, and a missing template that changes and repaints nothing.
#include "center/app/pages/AlbumViewPage.h"

#include "center/controls/ControlsModule.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/classlib/ole.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace album_view_page_test {
namespace {

using center::testing::Template;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr char kPhoto[] = "C:\\Photos\\beach.bmp";
constexpr char kOther[] = "C:\\Photos\\hills.bmp";

// The program's main window with a tab-less sheet holding the page, as the
// left-side sheet does, on a thread of their own.
class AlbumViewPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_TRUE(center::testing::writePicture(kPhoto, 300, 200, 100));
    ASSERT_TRUE(center::testing::writePicture(kOther, 200, 300, 100));
    thread = std::make_unique<WindowThread>([this] {
      AfxOleInit();
      resources = std::make_unique<center::testing::CenterResources>();
      program = std::make_unique<CWinThread>();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 460), nullptr, 0);
      program->m_pMainWnd = &main;
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void TearDown() override {
    onPage([this] {
      sheet.DestroyWindow();
      main.DestroyWindow();
      program.reset();
      resources.reset();
    });
    thread.reset();
  }
  void onPage(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 30000));
  }
  CString fileOf(int frame) {
    CString name;
    onPage([&] {
      if (CGUIFrameCtrl* f = page.GetAlbum().GetFrame(frame)) f->GetFrameFileName(name);
    });
    return name;
  }
  // The page's pixel at a point of its client area, as the page paints.
  COLORREF shownAt(CPoint point) {
    COLORREF pixel = 0;
    onPage([&] {
      CRect whole;
      page.GetWindowRect(&whole);
      HDC screen = ::GetDC(nullptr);
      HDC memory = ::CreateCompatibleDC(screen);
      HBITMAP shot = ::CreateCompatibleBitmap(screen, whole.Width(), whole.Height());
      HGDIOBJ before = ::SelectObject(memory, shot);
      ::PrintWindow(page.m_hWnd, memory, 0);
      pixel = ::GetPixel(memory, point.x, point.y);
      ::SelectObject(memory, before);
      ::DeleteObject(shot);
      ::DeleteDC(memory);
      ::ReleaseDC(nullptr, screen);
    });
    return pixel;
  }

  std::unique_ptr<center::testing::CenterResources> resources;
  std::unique_ptr<CWinThread> program;
  CWnd main;
  CPropertySheet sheet;
  AlbumViewPage page;
  std::unique_ptr<WindowThread> thread;
  UiDriver ui;
};

TEST_F(AlbumViewPageTest, ShowsItsTitleAndTheTemplateFilledWithThePictureWithoutTheAlbumsOutline) {
  EXPECT_EQ(ui.text(ui.child(page.m_hWnd, 1026)), "Preview");
  Template layout({{5, 5, 95, 70}, {5, 80, 45, 145}, {55, 80, 95, 145}}, {2});
  onPage([&] { page.ShowTemplate(layout.t, kPhoto, 4, 6); });
  int frames = 0, filled = 0;
  CRect album;
  onPage([&] {
    frames = page.GetAlbum().GetNumberOfFrames();
    filled = page.GetAlbum().GetFilledFrameCount();
    page.GetAlbum().GetWindowRect(&album);
    page.ScreenToClient(&album);
  });
  EXPECT_EQ(frames, 3);
  // Both picture frames hold the photo; the text frame is no picture's.
  EXPECT_EQ(fileOf(0), kPhoto);
  EXPECT_EQ(fileOf(1), kPhoto);
  EXPECT_EQ(fileOf(2), "");
  EXPECT_EQ(filled, 2);
  // Where the outline would be drawn the album's own white shows, and the
  // grey of the album's place around the 4 x 6 page.
  EXPECT_EQ(shownAt(CPoint(album.left, album.CenterPoint().y)), RGB(255, 255, 255));
  EXPECT_EQ(shownAt(CPoint(album.CenterPoint().x, album.top)), RGB(255, 255, 255));
  const CRect place = page.GetAlbumRect();
  if (album.right < place.right - 1)
    EXPECT_EQ(shownAt(CPoint(place.right - 1, place.CenterPoint().y)), RGB(194, 194, 194));
}

TEST_F(AlbumViewPageTest, APhotoDroppedFromTheShellOntoAFrameIsRefused) {
  Template layout({{5, 5, 95, 70}, {5, 80, 95, 145}});
  onPage([&] { page.ShowTemplate(layout.t, kPhoto, 4, 6); });
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-album-view-page"), std::vector<std::string>{});
  HWND frame = nullptr;
  onPage([&] { frame = page.GetAlbum().GetFrame(0)->m_hWnd; });
  RECT inside{};
  ::GetClientRect(frame, &inside);
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(ui, frame, POINT{inside.right / 2, inside.bottom / 2}, {kOther}),
            static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(fileOf(0), kPhoto);
}

TEST_F(AlbumViewPageTest, ANullTemplateLeavesTheAlbumAsItWasAndAsksForNoPaint) {
  Template layout({{5, 5, 95, 70}, {5, 80, 95, 145}});
  onPage([&] {
    page.ShowTemplate(layout.t, kPhoto, 4, 6);
    page.UpdateWindow();
  });
  BOOL pending = TRUE;
  int frames = 0;
  onPage([&] {
    page.ShowTemplate(nullptr, kOther, 8.5f, 11);
    pending = ::GetUpdateRect(page.m_hWnd, nullptr, FALSE);
    frames = page.GetAlbum().GetNumberOfFrames();
  });
  EXPECT_FALSE(pending);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(fileOf(1), kPhoto);
  // A later template with another picture shows that picture, not the
  // one the frames held before.
  Template single({{10, 10, 90, 140}});
  onPage([&] {
    page.ShowTemplate(single.t, kOther, 4, 6);
    frames = page.GetAlbum().GetNumberOfFrames();
  });
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(fileOf(0), kOther);
}

}  // namespace
}  // namespace album_view_page_test
