// Drag frames, point fonts from a LOGFONT, wrapped image lists.
#include "platform/classlib/classlib.h"

#include "platform/classlib/testing/ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

std::vector<COLORREF> pixels(const CDC& dc) {
  std::vector<COLORREF> all;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) all.push_back(dc.GetPixel(x, y));
  return all;
}

class DragRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap_.CreateBitmap(kWidth, kHeight, 1, 32, nullptr));
    previous_ = dc_.SelectObject(&bitmap_);
    dc_.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(255, 255, 255));
    dc_.FillSolidRect(CRect(0, 0, 10, 30), RGB(255, 0, 0));  // a picture under the frames
  }
  void TearDown() override { dc_.SelectObject(previous_); }
  CDC dc_;
  CBitmap bitmap_;
  CBitmap* previous_ = nullptr;
};

TEST_F(DragRectTest, MovingTheFrameRestoresThePictureUnderTheOldOne) {
  const std::vector<COLORREF> picture = pixels(dc_);
  CBrush white(RGB(255, 255, 255));
  const CRect first(5, 5, 20, 20);
  const CRect second(12, 8, 35, 25);
  dc_.DrawDragRect(first, CSize(2, 2), nullptr, CSize(0, 0), &white);
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  const Probe framed[] = {
      {5, 5, RGB(0, 255, 255)},    // on the red: inverted to cyan
      {15, 6, RGB(0, 0, 0)},       // on the white: black
      {19, 12, RGB(0, 0, 0)},      // right side
      {12, 12, RGB(255, 255, 255)},  // inside: untouched
      {7, 7, RGB(255, 0, 0)},       // inside, past the 2-pixel frame
  };
  for (const Probe& p : framed) EXPECT_EQ(dc_.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  dc_.DrawDragRect(second, CSize(2, 2), first, CSize(2, 2), &white);
  EXPECT_EQ(dc_.GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc_.GetPixel(15, 6), RGB(255, 255, 255));
  EXPECT_EQ(dc_.GetPixel(12, 8), RGB(0, 0, 0));
  EXPECT_EQ(dc_.GetPixel(34, 24), RGB(0, 0, 0));
  // An empty new frame only erases the last one.
  dc_.DrawDragRect(second, CSize(0, 0), second, CSize(2, 2), &white);
  EXPECT_EQ(pixels(dc_), picture);
}

TEST_F(DragRectTest, TheHalftoneFrameMarksThePictureAndComesOffAgain) {
  const std::vector<COLORREF> picture = pixels(dc_);
  const CRect frame(2, 2, 30, 20);
  dc_.DrawDragRect(frame, CSize(1, 1), nullptr, CSize(0, 0));
  EXPECT_NE(pixels(dc_), picture);
  dc_.DrawDragRect(nullptr, CSize(0, 0), frame, CSize(1, 1));
  EXPECT_EQ(pixels(dc_), picture);
}

TEST(CFontTest, APointFontFromALogFontIsAsTallAsCreatePointFontMakesIt) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  LOGFONTA wanted{};
  wanted.lfHeight = 240;  // 24 points
  wanted.lfWeight = FW_BOLD;
  CFont indirect;
  ASSERT_TRUE(indirect.CreatePointFontIndirect(&wanted, &dc));
  LOGFONTA made{};
  indirect.GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -32);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  CFont direct;
  ASSERT_TRUE(direct.CreatePointFont(240, nullptr));
  LOGFONTA plain{};
  direct.GetLogFont(&plain);
  EXPECT_EQ(plain.lfHeight, made.lfHeight);
  CFont none;
  EXPECT_FALSE(none.CreatePointFontIndirect(nullptr));
}

TEST(CImageListTest, ADetachedListOutlivesTheObject) {
  HIMAGELIST shared = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  ASSERT_NE(shared, nullptr);
  {
    CImageList wrapper;
    ASSERT_TRUE(wrapper.Attach(shared));
    EXPECT_FALSE(wrapper.Attach(shared));  // one list per object
    EXPECT_EQ(wrapper.GetImageCount(), 0);
    EXPECT_EQ(wrapper.Detach(), shared);
  }
  EXPECT_EQ(ImageList_GetImageCount(shared), 0);  // still alive
  EXPECT_TRUE(ImageList_Destroy(shared));
}

TEST(CPaletteTest, ABuiltPaletteAnswersItsEntriesAndGoesInAndOutOfAContext) {
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* ramp = reinterpret_cast<LOGPALETTE*>(storage.data());
  ramp->palVersion = 0x300;
  ramp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    ramp->palPalEntry[i] = PALETTEENTRY{level, level, level, 0};
  }
  CPalette palette;
  EXPECT_EQ(palette.GetEntryCount(), 0);
  ASSERT_TRUE(palette.CreatePalette(ramp));
  EXPECT_EQ(palette.GetEntryCount(), 256);
  EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(130, 128, 126)), 128u);
  PALETTEENTRY entry{};
  EXPECT_EQ(palette.GetPaletteEntries(200, 1, &entry), 1u);
  EXPECT_EQ(entry.peGreen, 200);

  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPalette* previous = dc.SelectPalette(&palette, FALSE);
  ASSERT_NE(previous, nullptr);
  CPalette* mine = dc.SelectPalette(previous, FALSE);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->m_hObject, palette.m_hObject);
}

TEST(CAnimateCtrlTest, OpenPlayStopAndCloseReachTheControl) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Host", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CAnimateCtrl clip;
  ASSERT_TRUE(clip.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, CRect(0, 0, 32, 32), &host, 5));
  platform::user::AnimationRecord record;
  EXPECT_FALSE(clip.Open(13));
  EXPECT_TRUE(clip.Open(12));
  ASSERT_TRUE(platform::user::animationOf(clip, record));
  EXPECT_EQ(record.clip, "#12");
  EXPECT_EQ(record.frames, 3);
  EXPECT_FALSE(record.playing);
  EXPECT_TRUE(clip.Play(0, 0xFFFF, 1));
  ASSERT_TRUE(platform::user::animationOf(clip, record));
  EXPECT_TRUE(record.playing);
  EXPECT_EQ(record.plays, 1);
  clip.Stop();
  ASSERT_TRUE(platform::user::animationOf(clip, record));
  EXPECT_FALSE(record.playing);
  clip.Close();
  ASSERT_TRUE(platform::user::animationOf(clip, record));
  EXPECT_EQ(record.clip, "");
  host.DestroyWindow();
}

TEST(CPropertyPageExTest, HeaderTextsComeFromTheResourceHandle) {
  CPropertyPageEx titled(IDD_PAGE_ONE, 0, IDS_TITLE, IDS_FORMAT);
  EXPECT_EQ(titled.m_psp.dwFlags & (PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE),
            PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE);
  EXPECT_STREQ(titled.m_psp.pszHeaderTitle, "Printer settings");
  EXPECT_STREQ(titled.m_psp.pszHeaderSubTitle, "%d of %s");
  // An id without a string leaves the header as the sheet draws it.
  CPropertyPageEx plain(IDD_PAGE_ONE, 0, 99);
  EXPECT_EQ(plain.m_psp.dwFlags & PSP_USEHEADERTITLE, 0u);
  EXPECT_EQ(plain.m_psp.pszHeaderTitle, nullptr);
}

}  // namespace

namespace {

TEST(CToolTipCtrlTest, AToolIsAWindowOrARectangleOfAWindowUnderAnId) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "#32770", "Tools", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CWnd button;
  ASSERT_TRUE(button.CreateEx(0, "Button", "Scan", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 5));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&parent));
  const CRect area(100, 10, 180, 60);
  EXPECT_TRUE(tip.AddTool(&parent, "An area", &area, 7));
  EXPECT_TRUE(tip.AddTool(&button, "A window"));
  EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 2);

  char text[80] = {};
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = parent.m_hWnd;
  info.uId = 7;
  info.lpszText = text;
  ASSERT_TRUE(tip.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(CRect(info.rect), area);
  EXPECT_STREQ(text, "An area");
  info.uId = reinterpret_cast<UINT_PTR>(button.m_hWnd);
  ASSERT_TRUE(tip.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
  EXPECT_STREQ(text, "A window");
  tip.DestroyWindow();
  button.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace

TEST(CRectTest, IntersectUnionAndNormalizeWorkInPlace) {
  CRect rect;
  const CRect a(0, 0, 10, 10), b(5, 5, 20, 8), apart(30, 30, 40, 40);
  EXPECT_TRUE(rect.IntersectRect(&a, &b));
  EXPECT_EQ(rect, CRect(5, 5, 10, 8));
  EXPECT_FALSE(rect.IntersectRect(&a, &apart));
  EXPECT_TRUE(rect.IsRectEmpty());
  EXPECT_TRUE(rect.UnionRect(&a, &b));
  EXPECT_EQ(rect, CRect(0, 0, 20, 10));
  CRect reversed(10, 8, 2, 1);
  reversed.NormalizeRect();
  EXPECT_EQ(reversed, CRect(2, 1, 10, 8));
}

namespace {

TEST(WaitCursorTest, NestedBeginsShowTheWaitCursorUntilTheLastEndGivesTheOldOneBack) {
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  SetCursor(cross);
  CCmdTarget first;
  CCmdTarget second;
  first.BeginWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  second.BeginWaitCursor();
  // A dialog set another cursor meanwhile: Restore shows the wait cursor again.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  second.RestoreWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  second.EndWaitCursor();
  EXPECT_EQ(GetCursor(), wait);
  first.EndWaitCursor();
  EXPECT_EQ(GetCursor(), cross);
  // Unbalanced ends and restores change nothing.
  first.EndWaitCursor();
  first.RestoreWaitCursor();
  EXPECT_EQ(GetCursor(), cross);
}

}  // namespace
