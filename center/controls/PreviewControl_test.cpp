// The scan preview's selection as a person makes it: the test driver
// presses, drags and releases over the control on a page that paints the
// glass under it, and the tests assert on the selection, the page's
// notifications and the marquee the control draws.
#include "center/controls/PreviewControl.h"

#include "center/testing/Pictures.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace preview_control_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr int kPreviewId = 1040;

// Rectangles compared as their text, which a failure shows.
std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

struct Notice {
  WPARAM enabled;
  FRECT area;
};

// The page of the center that hosts the preview: it paints the glass's
// picture (white without one) where the control lies, and keeps every
// selection notice.
class PreviewPage : public CWnd {
 public:
  CPreviewControl preview;
  std::vector<Notice> notices;
  HGLOBAL picture = nullptr;

  ~PreviewPage() override {
    if (picture) GlobalFree(picture);
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (!picture || !preview.m_hWnd) return;
    CRect place;
    preview.GetWindowRect(&place);
    ScreenToClient(&place);
    const auto* info = static_cast<const BITMAPINFOHEADER*>(GlobalLock(picture));
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + info->biSize;
    StretchDIBits(dc, place.left, place.top, place.Width(), place.Height(), 0, 0, info->biWidth,
                  std::abs(info->biHeight), bits, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(picture);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnSelection(WPARAM wParam, LPARAM lParam) {
    notices.push_back({wParam, *reinterpret_cast<const FRECT*>(lParam)});
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PreviewPage, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CPreviewControl::kSelectionMessage, OnSelection)
END_MESSAGE_MAP()

// A page on a thread of its own with the preview of `width` x `height`
// pixels at (10, 10), standing for a bed of `bedWidth` x `bedHeight`.
class PreviewTest : public ::testing::Test {
 protected:
  void open(int width, int height, float bedWidth, float bedHeight, HGLOBAL picture = nullptr) {
    page.picture = picture;
    thread = std::make_unique<WindowThread>([&] {
      page.CreateEx(0, nullptr, "Scan preview", WS_POPUP | WS_VISIBLE, CRect(100, 100, width + 120, height + 120),
                    nullptr, 0);
      HWND placeholder = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, width, height,
                                         page.m_hWnd, reinterpret_cast<HMENU>(kPreviewId), nullptr, nullptr);
      page.preview.SubclassWindow(placeholder);
      page.preview.SetScanbedDimensions(bedWidth, bedHeight);
      page.UpdateWindow();
    });
    ASSERT_NE(page.m_hWnd, nullptr);
    window = page.preview.m_hWnd;
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (page.m_hWnd) onPage([&] { page.DestroyWindow(); });
    thread.reset();
  }
  void onPage(const std::function<void()>& work) { ASSERT_TRUE(runOnWindowThread(page.m_hWnd, work, 10000)); }
  CRect selection() {
    CRect rect;
    onPage([&] { rect = page.preview.GetAntsRect(); });
    return rect;
  }
  std::vector<Notice> notices() {
    std::vector<Notice> copy;
    onPage([&] { copy = page.notices; });
    return copy;
  }
  // What the control shows at a point of its own.
  COLORREF shown(int x, int y) {
    COLORREF colour = 0;
    onPage([&] {
      HDC dc = GetDC(window);
      colour = GetPixel(dc, x, y);
      ReleaseDC(window, dc);
    });
    return colour;
  }
  void tick() {
    onPage([&] { page.preview.SendMessage(WM_TIMER, 1); });
  }

  UiDriver ui;
  PreviewPage page;
  std::unique_ptr<WindowThread> thread;
  HWND window = nullptr;
};

void expectArea(const FRECT& area, float left, float top, float right, float bottom) {
  EXPECT_NEAR(area.left, left, 1e-4);
  EXPECT_NEAR(area.top, top, 1e-4);
  EXPECT_NEAR(area.right, right, 1e-4);
  EXPECT_NEAR(area.bottom, bottom, 1e-4);
}

// 170 x 220 pixels for 8.5 x 11 inches: 20 pixels an inch. The selection
// before each drag is (40, 40) to (99, 119).
TEST_F(PreviewTest, ADragChangesWhatItsZoneSaysClampedToTheWindowAndNeverBelowThreePixels) {
  open(170, 220, 8.5f, 11.0f);
  struct Case {
    const char* what;
    POINT from;
    POINT to;
    int zone;
    CRect expected;
    int steps = 4;
  } cases[] = {
      // In an order where no press follows one at the same place, which
      // would make a double click.
      {"a new rectangle", {130, 150}, {150, 180}, 0, {130, 150, 150, 180}},
      {"the left edge", {40, 80}, {20, 80}, 1, {20, 40, 99, 119}},
      {"a new rectangle drawn backwards", {130, 150}, {110, 130}, 0, {110, 130, 130, 150}},
      {"the left edge past the right", {40, 80}, {160, 80}, 1, {96, 40, 99, 119}},
      {"the right edge out of the window", {99, 80}, {300, 80}, 2, {40, 40, 169, 119}},
      // A move follows the pointer from its first step on (steps of 20
      // pixels across, 30 down).
      {"a move past the right edge", {70, 80}, {270, 80}, 9, {110, 40, 169, 119}, 10},
      {"the top edge above the window", {70, 40}, {70, -50}, 3, {40, 0, 99, 119}},
      {"a move past the top-left corner", {70, 80}, {-130, -120}, 9, {0, 0, 59, 79}, 10},
      {"the bottom edge past the top", {70, 119}, {70, 10}, 4, {40, 40, 99, 43}},
      {"the top-left corner past the opposite one", {40, 40}, {200, 300}, 5, {96, 116, 99, 119}},
      {"a move past the bottom edge slides along it", {70, 80}, {60, 380}, 9, {31, 140, 90, 219}, 10},
      {"the top-right corner", {99, 40}, {120, 20}, 6, {40, 20, 120, 119}},
      {"the bottom-right corner past the opposite one", {99, 119}, {0, 0}, 7, {40, 40, 43, 43}},
      {"the bottom-left corner", {40, 119}, {10, 150}, 8, {10, 40, 99, 150}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    onPage([&] { page.preview.EnableSelection(1, 40, 40, 60, 80); });
    ASSERT_TRUE(ui.moveTo(window, each.from));
    int zone = -2;
    onPage([&] { zone = page.preview.GetHitZone(); });
    EXPECT_EQ(zone, each.zone);
    ASSERT_TRUE(ui.drag(window, each.from, each.to, each.steps));
    EXPECT_EQ(text(selection()), text(each.expected));
    onPage([&] {
      EXPECT_EQ(page.preview.GetMouseState(), CPreviewControl::kIdle);
      EXPECT_EQ(page.preview.GetHitZone(), 0);
    });
  }
}

// The first step of a drag is taken at the press point, so a move follows
// the pointer from its first step on.
TEST_F(PreviewTest, AMoveFollowsThePointerFromItsFirstStep) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.EnableSelection(1, 40, 40, 60, 80); });
  ASSERT_TRUE(ui.press(window, POINT{70, 80}));
  ASSERT_TRUE(ui.moveTo(window, POINT{75, 85}));
  EXPECT_EQ(text(selection()), text(CRect(40, 40, 99, 119)));
  ASSERT_TRUE(ui.moveTo(window, POINT{85, 75}));
  EXPECT_EQ(text(selection()), text(CRect(50, 30, 109, 109)));
  ASSERT_TRUE(ui.release(window, POINT{85, 75}));
  EXPECT_EQ(text(selection()), text(CRect(50, 30, 109, 109)));
}

TEST_F(PreviewTest, EveryDragStepAndTheReleaseTellThePageTheSelectionInInchesAClickTellsNothing) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.EnableSelection(1, 40, 40, 60, 80); });
  ASSERT_TRUE(ui.click(window));
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(text(selection()), text(CRect(40, 40, 99, 119)));

  ASSERT_TRUE(ui.drag(window, POINT{20, 20}, POINT{79, 59}, 4));
  const std::vector<Notice> told = notices();
  ASSERT_EQ(told.size(), 5u);  // four steps and the release
  // The first step is the press point's pixel.
  expectArea(told[0].area, 1.0f, 1.0f, 1.05f, 1.05f);
  for (const Notice& notice : told) EXPECT_EQ(notice.enabled, 1u);
  // (20, 20) to (79, 59): 60 x 40 pixels, 3 x 2 inches from (1, 1).
  expectArea(told.back().area, 1.0f, 1.0f, 4.0f, 3.0f);
  expectArea(told[3].area, 1.0f, 1.0f, 4.0f, 3.0f);
  float left = 0, top = 0, width = 0, height = 0;
  onPage([&] {
    page.preview.GetPhyArea(&left, &top, &width, &height);
    page.preview.GetPhyArea(nullptr, nullptr, nullptr, nullptr);
  });
  EXPECT_NEAR(left, 1.0f, 1e-4);
  EXPECT_NEAR(top, 1.0f, 1e-4);
  EXPECT_NEAR(width, 3.0f, 1e-4);
  EXPECT_NEAR(height, 2.0f, 1e-4);
}

TEST_F(PreviewTest, ADisabledControlKeepsItsSelectionAndAPressShowsTheCrossOverIt) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.EnableSelection(0, 40, 40, 60, 80); });
  int zone = 0;
  onPage([&] { zone = page.preview.GetHitZone(); });
  EXPECT_EQ(zone, CPreviewControl::kZoneNone);
  const auto cursorShown = [&] {
    HCURSOR cursor = nullptr;
    onPage([&] {
      EXPECT_TRUE(page.preview.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, 0)));
      cursor = GetCursor();
    });
    return cursor;
  };
  EXPECT_EQ(cursorShown(), LoadCursorA(nullptr, IDC_ARROW));

  ASSERT_TRUE(ui.drag(window, POINT{70, 80}, POINT{10, 10}));
  EXPECT_EQ(text(selection()), text(CRect(40, 40, 99, 119)));
  EXPECT_TRUE(notices().empty());
  onPage([&] { zone = page.preview.GetHitZone(); });
  EXPECT_EQ(zone, CPreviewControl::kZoneNew);
  EXPECT_EQ(cursorShown(), LoadCursorA(nullptr, IDC_CROSS));

  // Enabled again, the zone follows the pointer and picks the cursor.
  onPage([&] { page.preview.EnableSelection(1); });
  const struct {
    POINT at;
    LPCSTR cursor;
  } places[] = {{{40, 80}, IDC_SIZEWE},   {{70, 119}, IDC_SIZENS}, {{40, 40}, IDC_SIZENWSE},
                {{99, 40}, IDC_SIZENESW}, {{70, 80}, IDC_SIZEALL}, {{150, 200}, IDC_CROSS}};
  for (const auto& place : places) {
    ASSERT_TRUE(ui.moveTo(window, place.at));
    EXPECT_EQ(cursorShown(), LoadCursorA(nullptr, place.cursor)) << place.at.x << "," << place.at.y;
  }
}

// A page that turns the selection off while the button is down (a scan
// starting) gets the mouse back at the release.
TEST_F(PreviewTest, ADragEndedWhileDisabledLetsTheMouseGo) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.EnableSelection(1, 40, 40, 60, 80); });
  ASSERT_TRUE(ui.press(window, POINT{130, 150}));
  ASSERT_TRUE(ui.moveTo(window, POINT{140, 160}));
  ASSERT_TRUE(ui.moveTo(window, POINT{150, 170}));
  onPage([&] {
    EXPECT_EQ(GetCapture(), window);
    page.preview.EnableSelection(0);
  });
  ASSERT_TRUE(ui.release(window, POINT{160, 180}));
  onPage([&] {
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(page.preview.GetMouseState(), CPreviewControl::kIdle);
  });
  EXPECT_EQ(text(selection()), text(CRect(130, 150, 150, 170)));
}

// Inches of an 8.5 x 11 inch bed, and dots at 100 dpi counted upward from
// the bed's bottom edge, on 20 pixels an inch.
TEST_F(PreviewTest, TheSelectionIsSetInPixelsInchesOrBottomUpDots) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.EnableSelection(1, -5, -7, 30, 20); });
  EXPECT_EQ(text(selection()), text(CRect(0, 0, 29, 19)));

  onPage([&] { page.preview.EnableSelection(1, 1.0f, 2.0f, 3.0f, 4.0f); });
  EXPECT_EQ(text(selection()), text(CRect(20, 40, 79, 119)));
  FRECT area{};
  onPage([&] { area = page.preview.CalculateSelectedPhysicalArea(); });
  expectArea(area, 1.0f, 2.0f, 4.0f, 6.0f);

  onPage([&] {
    page.preview.SetScanPreviewResolution(100);
    page.preview.EnableSelection(1, RECT{100, 300, 400, 700});
  });
  // 7 inches up is 4 inches down: row 80, less the bottom row's one.
  EXPECT_EQ(text(selection()), text(CRect(20, 79, 79, 158)));

  // Without a bed size or a resolution nothing changes, the flag neither.
  const struct {
    float bedWidth, bedHeight;
    int dpi;
  } unusable[] = {{0.0f, 11.0f, 100}, {8.5f, -1.0f, 100}, {8.5f, 11.0f, 0}};
  for (const auto& each : unusable) {
    onPage([&] {
      page.preview.SetScanbedDimensions(each.bedWidth, each.bedHeight);
      page.preview.SetScanPreviewResolution(each.dpi);
      page.preview.EnableSelection(0, RECT{0, 0, 100, 100});
      if (each.dpi > 0) page.preview.EnableSelection(0, 0.0f, 0.0f, 1.0f, 1.0f);
      EXPECT_NE(page.preview.GetHitZone(), CPreviewControl::kZoneNone);
    });
    EXPECT_EQ(text(selection()), text(CRect(20, 79, 79, 158)));
  }
}

TEST_F(PreviewTest, TheAntsRunInTwoPhasesWithHandlesAndTheMiddleOnesOnlyOnSidesLongerThanThirtyPixels) {
  open(170, 220, 8.5f, 11.0f);
  struct Case {
    int width, height;  // r - l = width - 1
    bool topMiddle, sideMiddle;
  } cases[] = {{31, 31, false, false}, {32, 31, true, false}, {31, 32, false, true}, {80, 100, true, true}};
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.width) + " x " + std::to_string(each.height));
    onPage([&] {
      page.preview.EnableSelection(1, 50, 50, each.width, each.height);
      page.Invalidate();
      page.UpdateWindow();
    });
    tick();
    const int r = 50 + each.width - 1, b = 50 + each.height - 1;
    const int midX = 50 + (r - 50) / 2, midY = 50 + (b - 50) / 2;
    for (const POINT corner : {POINT{50, 50}, POINT{r, 50}, POINT{r, b}, POINT{50, b}})
      EXPECT_EQ(shown(corner.x + 2, corner.y + 2), RGB(0, 0, 0)) << corner.x << "," << corner.y;
    EXPECT_EQ(shown(midX, 50 + 2) == RGB(0, 0, 0), each.topMiddle);
    EXPECT_EQ(shown(midX, b - 2) == RGB(0, 0, 0), each.topMiddle);
    EXPECT_EQ(shown(50 + 2, midY) == RGB(0, 0, 0), each.sideMiddle);
    EXPECT_EQ(shown(r - 2, midY) == RGB(0, 0, 0), each.sideMiddle);
  }

  // The frame's dots change colour at every tick; without handles only the
  // frame is drawn.
  onPage([&] {
    page.preview.SetDrawHandles(0);
    page.preview.EnableSelection(1, 20, 20, 120, 150);
    page.Invalidate();
    page.UpdateWindow();
  });
  const auto topEdge = [&] {
    std::vector<COLORREF> colours;
    for (int x = 30; x < 60; ++x) colours.push_back(shown(x, 20));
    return colours;
  };
  tick();
  const std::vector<COLORREF> first = topEdge();
  EXPECT_NE(std::find(first.begin(), first.end(), RGB(255, 255, 255)), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), RGB(0, 0, 0)), first.end());
  tick();
  const std::vector<COLORREF> second = topEdge();
  EXPECT_NE(first, second);
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(second[i], first[i] == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0)) << i;
  EXPECT_EQ(shown(20 + 2, 20 + 2), RGB(255, 255, 255));  // no corner handle
}

TEST_F(PreviewTest, HandlesAtTheWindowsEdgesAreMovedInside) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] {
    page.preview.EnableSelection(1, 0, 0, 170, 220);
    page.Invalidate();
    page.UpdateWindow();
  });
  tick();
  // Each corner's square lies whole in the window.
  for (const POINT inside : {POINT{5, 5}, POINT{164, 5}, POINT{164, 214}, POINT{5, 214}, POINT{85, 5}, POINT{5, 110}})
    EXPECT_EQ(shown(inside.x, inside.y), RGB(0, 0, 0)) << inside.x << "," << inside.y;
}

// 20 pixels an inch at 100 dpi: areas a fifth of their dots, the vertical
// axis turned over.
TEST_F(PreviewTest, AreasGoInAsBottomUpDotsAndComeBackAsInches) {
  open(170, 220, 8.5f, 11.0f);
  onPage([&] { page.preview.SetScanPreviewResolution(100); });
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2 * sizeof(RECT));
  auto* rects = static_cast<RECT*>(GlobalLock(block));
  rects[0] = RECT{100, 700, 400, 300};  // 1 to 4 inches across, 4 to 8 down
  rects[1] = RECT{500, 1000, 800, 900};
  GlobalUnlock(block);
  onPage([&] { page.preview.SetRectArrayInfo(2, reinterpret_cast<RECT*>(block)); });
  EXPECT_EQ(GlobalSize(block), 0u);  // the control freed the caller's block

  int count = -1;
  FRECT* areas = nullptr;
  onPage([&] { page.preview.GetRectArrayInfo(count, areas); });
  ASSERT_EQ(count, 2);
  ASSERT_NE(areas, nullptr);
  const FRECT expected[] = {{1.0f, 4.0f, 4.0f, 8.0f}, {5.0f, 1.0f, 8.0f, 2.0f}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Within the one or two pixels that truncation costs.
    EXPECT_NEAR(areas[i].left, expected[i].left, 0.1);
    EXPECT_NEAR(areas[i].top, expected[i].top, 0.1);
    EXPECT_NEAR(areas[i].right, expected[i].right, 0.1);
    EXPECT_NEAR(areas[i].bottom, expected[i].bottom, 0.1);
  }
  // The earlier block is freed and a new one given.
  FRECT* earlier = areas;
  onPage([&] { page.preview.GetRectArrayInfo(count, areas); });
  ASSERT_NE(areas, nullptr);
  if (areas != earlier) EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(earlier)), 0u);
  EXPECT_NEAR(areas[1].left, 5.0f, 0.1);

  // Shown in the page's colour, dotted on black, with no handles.
  onPage([&] {
    page.preview.ShowMultipleSelectionAreas();
    page.Invalidate();
    page.UpdateWindow();
  });
  tick();
  std::vector<COLORREF> edge;
  for (int x = 25; x < 60; ++x) edge.push_back(shown(x, 79));
  EXPECT_NE(std::find(edge.begin(), edge.end(), RGB(98, 122, 182)), edge.end());
  EXPECT_NE(std::find(edge.begin(), edge.end(), RGB(0, 0, 0)), edge.end());
  EXPECT_EQ(shown(19 + 2, 79 + 2), RGB(255, 255, 255));
  onPage([&] { page.preview.StopRunningAnts(); });
  GlobalFree(areas);
}

TEST_F(PreviewTest, AreaCountsBeyondTheScanCoresTwentyOrBeyondTheBlockAreRefusedAndANullBlockClears) {
  open(170, 220, 8.5f, 11.0f);
  HGLOBAL one = GlobalAlloc(GPTR, sizeof(RECT));
  static_cast<RECT*>(GlobalLock(one))[0] = RECT{100, 700, 400, 300};
  GlobalUnlock(one);
  onPage([&] { page.preview.SetRectArrayInfo(1, reinterpret_cast<RECT*>(one)); });
  HGLOBAL many = GlobalAlloc(GPTR, 21 * sizeof(RECT));
  for (const int count : {-1, 21, 2}) {  // 2: more than the block of one holds
    SCOPED_TRACE(count);
    HGLOBAL block = count == 2 ? GlobalAlloc(GPTR, sizeof(RECT)) : many;
    onPage([&] { page.preview.SetRectArrayInfo(count, reinterpret_cast<RECT*>(block)); });
    EXPECT_NE(GlobalSize(block), 0u);  // still the caller's
    onPage([&] { EXPECT_EQ(page.preview.GetAreaCount(), 1); });
    if (block != many) GlobalFree(block);
  }
  GlobalFree(many);

  // No block: no areas, and a count that says so.
  onPage([&] { page.preview.SetRectArrayInfo(3, nullptr); });
  int count = -1;
  FRECT* areas = nullptr;
  onPage([&] {
    EXPECT_EQ(page.preview.GetAreaCount(), 0);
    page.preview.GetRectArrayInfo(count, areas);
    page.preview.ShowMultipleSelectionAreas();
    EXPECT_TRUE(page.preview.IsSingleMode());
  });
  EXPECT_EQ(count, 0);
  if (areas) GlobalFree(areas);
}

TEST_F(PreviewTest, TheMarchingAntsOverTheGlassAreInTheGallery) {
  // 30 pixels an inch: the glass picture's own size.
  open(255, 351, 8.5f, 11.7f, center::testing::makeGlassDib(30));
  onPage([&] {
    page.preview.StartRunningAnts();
    page.preview.EnableSelection(1, 0.9f, 0.9f, 4.2f, 3.2f);
    page.Invalidate();
    page.UpdateWindow();
  });
  tick();
  // The page as the screen shows it between two ticks: a picture made by
  // repainting the page would show no ants, which only a tick draws.
  onPage([&] {
    CRect place;
    page.GetWindowRect(&place);
    HDC screen = GetWindowDC(page.m_hWnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, place.Width(), place.Height());
    HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, place.Width(), place.Height(), screen, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(page.m_hWnd, screen);
    EXPECT_TRUE(center::testing::keepForGallery(picture, "controls-scan-preview"));
    DeleteObject(picture);
    page.preview.StopRunningAnts();
  });
  EXPECT_EQ(galleryPicture(page.m_hWnd, "controls-scan-preview-page"), std::vector<std::string>{});
}

}  // namespace

}  // namespace preview_control_test
