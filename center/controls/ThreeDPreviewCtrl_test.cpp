// The 3D page's preview as a person meets it: the page's pictures played
// one after another (the timer's messages, and once the real timer), and in
// adjust mode the dotted binding rectangle grabbed at its edges or inside
// with the mouse and dragged, with the cursor that each place shows.
#include "center/controls/ThreeDPreviewCtrl.h"

#include "center/controls/testing/ThreeDPage.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace threed_preview_test {
namespace {

using center::testing::ThreeDPage;
using center::testing::writePicture;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;

// The first three are written by SetUp as real pictures. A missing path appears only where a test
// wants one.
constexpr char kOne[] = "C:\\3D\\one.bmp";
constexpr char kTwo[] = "C:\\3D\\two.bmp";
constexpr char kThree[] = "C:\\3D\\three.bmp";
// This file exists and can be opened but holds plain text, so leaving it out has to depend on its
// content.
constexpr char kNotes[] = "C:\\3D\\notes.txt";

// Rectangles are compared as text so that a failed check prints both sets of coordinates, such as
// "100,50 - 200,150".
std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Any file from an earlier run is overwritten. The 13 bytes are the text without its terminating
// null, and a failure to create or write gives false.
bool writeNotes(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, "not a picture", 13, &written, nullptr);
  // Closed before the result is returned, so a failed write leaves no handle open.
  CloseHandle(file);
  return ok != FALSE;
}

// GetNext returns the string at the position and moves the position on, to null after the last. An
// empty list therefore gives an empty vector.
std::vector<std::string> namesOf(const CStringList& list) {
  std::vector<std::string> names;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.emplace_back(list.GetNext(at).GetString());
  return names;
}

// Each test gets a fresh set of files: one wide picture, one tall and one square. A failed ASSERT
// in SetUp keeps the test body from running.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_TRUE(writePicture(kOne, 400, 300, 96));
    ASSERT_TRUE(writePicture(kTwo, 300, 400, 96));
    ASSERT_TRUE(writePicture(kThree, 320, 320, 96));
    ASSERT_TRUE(writeNotes(kNotes));
  }
  // The page's units are half pixels: the preview of 300 x 200 pixels is
  // 600 x 400 units; the image area is the whole preview and the binding
  // rectangle 100 x 100 pixels at (100, 50).
  int start(ThreeDPage& page, const std::vector<std::string>& files, UINT type) {
    // Holds InitializeImages' answer: the tests expect 1 when at least one picture was taken and 0
    // when none was.
    int result = 0;
    page.onPage([&] {
      CStringList list;
      for (const std::string& file : files) list.AddTail(file.c_str());
      ThreeDPreviewCtrl& preview = page.preview();
      // The reset lets a test call start repeatedly on one page. Without it InitializeImages keeps
      // the rectangle that the user placed, and a drag would begin from the previous one's result.
      preview.ClearImages();
      result = preview.InitializeImages(list, type, 0, 600, 400, CRect(0, 0, 600, 400), CRect(200, 100, 400, 300));
      preview.PlayPreview();
    });
    return result;
  }
  // This and the two readers below fetch the control's state through the page rather than
  // directly, because its timer and mouse handlers change that state on the page's thread.
  CString shown(ThreeDPage& page) {
    return page.read<CString>([&] { return page.preview().GetShownFile(); });
  }
  UINT interval(ThreeDPage& page) {
    return page.read<UINT>([&] { return page.preview().GetTimerInterval(); });
  }
  CRect binding(ThreeDPage& page) {
    return page.read<CRect>([&] { return page.preview().GetBindingPixels(); });
  }
  UiDriver ui;
};

TEST_F(PreviewTest, PlaysTheImagesInTurnEachFor500MillisecondsAndTheLastFor2000) {
  ThreeDPage page;
  ASSERT_EQ(start(page, {kOne, kNotes, kTwo, kThree}, 0), 1);
  // The file that is no picture is left out; the order stays.
  EXPECT_EQ(page.read<std::vector<std::string>>([&] { return namesOf(page.preview().GetImageFiles()); }),
            (std::vector<std::string>{kOne, kTwo, kThree}));
  // Nothing is shown before the first tick, 500 ms after PlayPreview.
  EXPECT_EQ(shown(page), CString());
  EXPECT_EQ(interval(page), 500u);
  // The ticks come from the test: the real timer, set again at each tick,
  // is taken away in the same step on the page's thread.
  page.onPage([&] { page.preview().KillTimer(ThreeDPreviewCtrl::kPlayTimer); });
  // A row pairs the picture a tick brings up with the period the control then asks for, which is
  // how long that same picture stays.
  struct Tick {
    const char* shown;
    UINT next;
  };
  // Five ticks for three pictures take the loop past its end: the third gets 2000 ms, then the
  // first returns with 500 ms.
  const Tick ticks[] = {{kOne, 500}, {kTwo, 500}, {kThree, 2000}, {kOne, 500}, {kTwo, 500}};
  for (const Tick& tick : ticks) {
    SCOPED_TRACE(tick.shown);
    page.onPage([&] {
      page.preview().SendMessage(WM_TIMER, ThreeDPreviewCtrl::kPlayTimer);
      page.preview().KillTimer(ThreeDPreviewCtrl::kPlayTimer);
    });
    EXPECT_EQ(shown(page), CString(tick.shown));
    // KillTimer took away only the window's timer. The control's own record of the period is
    // untouched, so it still tells what was asked for.
    EXPECT_EQ(interval(page), tick.next);
    EXPECT_NE(page.read<HBITMAP>([&] { return page.preview().GetScaledBitmap(); }), nullptr);
  }
  // Stopped, the image stays.
  page.onPage([&] { page.preview().StopPreview(); });
  EXPECT_EQ(interval(page), 0u);
  EXPECT_EQ(shown(page), CString(kTwo));
}

TEST_F(PreviewTest, TheRealTimerShowsOneTwoThreeAndHoldsTheThirdBeforeTheFirstComesAgain) {
  ThreeDPage page;
  // Read before start, so the first difference covers the whole wait up to the first picture and
  // cannot come out short.
  const DWORD started = GetTickCount();
  ASSERT_EQ(start(page, {kOne, kTwo, kThree}, 0), 1);
  // The fourth picture is the first one again. Its arrival is what ends, and so measures, the long
  // hold of the third.
  ASSERT_TRUE(page.preview().waitForShown(4));
  page.onPage([&] { page.preview().StopPreview(); });
  const auto shown = page.preview().shown();
  // More than four may have been shown by the time the preview stops, so only a minimum is
  // required.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0].first, kOne);
  EXPECT_EQ(shown[1].first, kTwo);
  EXPECT_EQ(shown[2].first, kThree);
  EXPECT_EQ(shown[3].first, kOne);
  // Lower bounds only: a busy machine may take a timer late, never early
  // (with the tick counter's own grain).
  EXPECT_GE(shown[0].second - started, 480u);
  // Each bound is the nominal period less 20 ms: 480 for 500 and, after the last picture, 1980 for
  // 2000.
  EXPECT_GE(shown[1].second - shown[0].second, 480u);
  EXPECT_GE(shown[2].second - shown[1].second, 480u);
  EXPECT_GE(shown[3].second - shown[2].second, 1980u);
}

// A single picture is also the last of its list, so it gets the long period. With an empty list
// PlayPreview must leave the timer stopped.
TEST_F(PreviewTest, OneImageComesAgainEvery2000MillisecondsAndNoImageIsNothingToPlay) {
  ThreeDPage page;
  ASSERT_EQ(start(page, {kOne}, 0), 1);
  page.onPage([&] { page.preview().SendMessage(WM_TIMER, ThreeDPreviewCtrl::kPlayTimer); });
  EXPECT_EQ(shown(page), CString(kOne));
  EXPECT_EQ(interval(page), 2000u);

  // One file has no picture in it and the other is never created; both must be dropped. The
  // preview was playing before, so this also checks that the earlier timer is gone.
  EXPECT_EQ(start(page, {kNotes, "C:\\3D\\missing.bmp"}, 0), 0);
  EXPECT_EQ(interval(page), 0u);
  EXPECT_TRUE(page.read<bool>([&] { return page.preview().GetImageFiles().IsEmpty(); }));
}

TEST_F(PreviewTest, TheCursorShowsWhatTheMouseWouldGrabInAdjustModeAndIsTheArrowWhilePlaying) {
  ThreeDPage page;
  ASSERT_EQ(start(page, {kOne}, ThreeDPreviewCtrl::kAdjustMode), 1);
  // Adjust mode shows its picture at once, without the tick that playing waits for.
  EXPECT_EQ(shown(page), CString(kOne));
  EXPECT_EQ(rectText(binding(page)), rectText(CRect(100, 50, 200, 150)));
  struct Row {
    POINT point;
    LPCSTR cursor;
  };
  // The rectangle is 100,50 - 200,150. An edge can be grabbed from either side: x 97 and x 103
  // both lie 3 pixels from the left edge. The point at y 160 is 10 below the bottom edge and grabs
  // nothing.
  const Row rows[] = {
      {{97, 100}, IDC_SIZEWE},  {{103, 60}, IDC_SIZEWE},   {{202, 100}, IDC_SIZEWE}, {{150, 47}, IDC_SIZENS},
      {{150, 153}, IDC_SIZENS}, {{150, 100}, IDC_SIZEALL}, {{20, 20}, IDC_ARROW},    {{150, 160}, IDC_ARROW},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.point.x) + "," + std::to_string(row.point.y));
    ASSERT_TRUE(ui.moveTo(page.previewWindow(), row.point));
    // GetCursor has to run on the page's thread to see that thread's cursor. The system cursors
    // are shared, so loading one again gives the same handle and the handles can be compared.
    EXPECT_EQ(page.read<HCURSOR>([] { return GetCursor(); }), LoadCursorA(nullptr, row.cursor));
  }
  ASSERT_EQ(start(page, {kOne, kTwo}, 0), 1);
  // This point lies on the left edge of the former rectangle and would show the sizing cursor in
  // adjust mode.
  ASSERT_TRUE(ui.moveTo(page.previewWindow(), POINT{100, 100}));
  EXPECT_EQ(page.read<HCURSOR>([] { return GetCursor(); }), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(PreviewTest, DraggingTheBindingRectangleKeepsItsAspectAndCentreAndStopsAtTheAreaAndAQuarterInch) {
  ThreeDPage page;
  // Worked out from the display's resolution, rounded to the nearest pixel: at 96 dots per inch,
  // 96 * 0.25 + 0.5 is cut to 24.
  const SIZE minimum = page.read<SIZE>([&] {
    CClientDC dc(&page.preview());
    return SIZE{static_cast<int>(dc.GetDeviceCaps(LOGPIXELSX) * 0.25 + 0.5),
                static_cast<int>(dc.GetDeviceCaps(LOGPIXELSY) * 0.25 + 0.5)};
  });
  ASSERT_GT(minimum.cx, 10);
  // The row "right edge in" expects a rectangle 60 pixels wide to be accepted, so the minimum must
  // be smaller than that.
  ASSERT_LT(minimum.cx, 60);
  struct Row {
    const char* what;
    POINT from, to;
    CRect expected;
  };
  // The rectangle is square, so one minimum serves for width and height as long as the display has
  // the same resolution both ways.
  const int quarter = minimum.cx;
  // The edge opposite the dragged one stays, and the other dimension grows or shrinks equally on
  // both sides. Bottom edge down: the height becomes 180 - 50 = 130, so the width is 130 around x
  // 150, from 85 to 215. At a quarter inch of 24 the last row gives 176,88 - 200,112.
  const Row rows[] = {
      // The right edge 40 to the right: 20 more above and below.
      {"right edge out", {200, 100}, {240, 100}, CRect(100, 30, 240, 170)},
      {"right edge in", {200, 100}, {160, 100}, CRect(100, 70, 160, 130)},
      {"left edge out", {100, 100}, {60, 100}, CRect(60, 30, 200, 170)},
      {"top edge up", {150, 50}, {150, 30}, CRect(90, 30, 210, 150)},
      {"bottom edge down", {150, 150}, {150, 180}, CRect(85, 50, 215, 180)},
      {"moved inside", {150, 100}, {110, 120}, CRect(60, 70, 160, 170)},
      // Onto the area's edge or beyond: refused, the rectangle stays.
      {"moved onto the left edge", {150, 100}, {50, 100}, CRect(100, 50, 200, 150)},
      {"moved to one pixel inside", {150, 100}, {51, 100}, CRect(1, 50, 101, 150)},
      {"bottom edge onto the area's bottom", {150, 150}, {150, 200}, CRect(100, 50, 200, 150)},
      {"top edge onto the area's top", {150, 50}, {150, 0}, CRect(100, 50, 200, 150)},
      // Smaller than a quarter inch: refused; just a quarter inch: taken.
      {"left edge under a quarter inch", {100, 100}, {200 - quarter + 1, 100}, CRect(100, 50, 200, 150)},
      {"left edge at a quarter inch",
       {100, 100},
       {200 - quarter, 100},
       CRect(200 - quarter, 50 + (100 - quarter) / 2, 200, 150 - (100 - quarter) / 2)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Every row starts anew from 100,50 - 200,150, so the rows do not depend on their order.
    ASSERT_EQ(start(page, {kOne}, ThreeDPreviewCtrl::kAdjustMode), 1);
    EXPECT_EQ(page.read<int>([&] { return page.preview().HasBndRectChanged(); }), 0);
    // The first move of a press only starts the drag; the second one takes
    // the rectangle to the pointer.
    ASSERT_TRUE(ui.drag(page.previewWindow(), row.from, row.to, 2));
    EXPECT_EQ(rectText(binding(page)), rectText(row.expected));
    // Expected in the refused rows too: the flag tells that a drag took place, not that the
    // rectangle differs.
    EXPECT_EQ(page.read<int>([&] { return page.preview().HasBndRectChanged(); }), 1);
    EXPECT_EQ(page.read<int>([&] { return page.preview().GetDragState(); }), ThreeDPreviewCtrl::kIdle);
  }
}

// Half pixels lost in centring must not add up from move to move. The dragged edge and the one
// opposite must be exact, while height and centre may be off by one pixel.
TEST_F(PreviewTest, AnEdgeDraggedInManyStepsKeepsTheAspectAndTheCentre) {
  ThreeDPage page;
  ASSERT_EQ(start(page, {kOne}, ThreeDPreviewCtrl::kAdjustMode), 1);
  ASSERT_TRUE(ui.drag(page.previewWindow(), POINT{200, 100}, POINT{236, 100}, 6));
  const CRect r = binding(page);
  EXPECT_EQ(r.right, 236);
  EXPECT_EQ(r.left, 100);
  EXPECT_NEAR(r.Height(), r.Width(), 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 100, 1);
}

TEST_F(PreviewTest, TheBindingRectangleComesBackInThePagesUnitsAndEightTimesThemScaled) {
  ThreeDPage page;
  ASSERT_EQ(start(page, {kOne}, ThreeDPreviewCtrl::kAdjustMode), 1);
  const CRect plain = page.read<CRect>([&] { return page.preview().GetBindingRect(0); });
  const CRect scaled = page.read<CRect>([&] { return page.preview().GetBindingRect(1); });
  EXPECT_EQ(rectText(plain), rectText(CRect(200, 100, 400, 300)));
  // The scaled values may differ from eight times the plain ones by up to 8, which is one plain
  // unit: 200 may come back as 1592 to 1608.
  for (auto [small, large] : {std::pair{plain.left, scaled.left}, std::pair{plain.top, scaled.top},
                              std::pair{plain.right, scaled.right}, std::pair{plain.bottom, scaled.bottom}}) {
    EXPECT_NEAR(large, 8 * small, 8);
  }
  // A second InitializeImages keeps the rectangle the user placed, pulled
  // 3 pixels inside the image area.
  ASSERT_TRUE(ui.drag(page.previewWindow(), POINT{150, 100}, POINT{248, 100}, 2));
  // Moved by 98 pixels, the right edge stands at 298, still inside the area's 300 but nearer than
  // 3 pixels to its edge.
  ASSERT_EQ(rectText(binding(page)), rectText(CRect(198, 50, 298, 150)));
  // ClearImages is left out on purpose here, unlike in start. The empty rectangle passed in would
  // show up in the result if it replaced the user's.
  page.onPage([&] {
    CStringList list;
    list.AddTail(kTwo);
    page.preview().InitializeImages(list, ThreeDPreviewCtrl::kAdjustMode, 0, 600, 400, CRect(0, 0, 600, 400),
                                    CRect(0, 0, 0, 0));
  });
  // Only the right edge is pulled in, to 300 - 3 = 297. The left one stays at 198, so the
  // rectangle becomes 99 pixels wide.
  EXPECT_EQ(rectText(binding(page)), rectText(CRect(198, 50, 297, 150)));
}

TEST_F(PreviewTest, SettingUpGivesThePreviewThePagesAspectAndItsTip) {
  // The width expected is the height of 200 times width / height: 5 x 2 gives 500. A page height
  // of 0 counts as a square page and gives 200.
  struct Row {
    float width, height;
    int shownWidth;
  };
  // The preview is 300 x 200 pixels; its height stays.
  for (const Row row : {Row{600, 400, 300}, Row{400, 400, 200}, Row{5, 2, 500}, Row{3, 0, 200}}) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    // A new page for each row, since setting up resizes the preview and adds its tool to the tip.
    ThreeDPage page;
    page.onPage([&] { page.preview().Initialize3DControl(row.width, row.height); });
    RECT place{};
    GetWindowRect(page.previewWindow(), &place);
    EXPECT_EQ(place.right - place.left, row.shownWidth);
    EXPECT_EQ(place.bottom - place.top, 200);
    // The left edge stays, so a change of width moves only the right one.
    EXPECT_EQ(place.left, 10);
    const HWND tip = page.read<HWND>([&] { return page.preview().GetToolTip().m_hWnd; });
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 256);
  }
}

TEST_F(PreviewTest, GalleryBothModes) {
  ThreeDPage page(SIZE{300, 200});
  ASSERT_EQ(start(page, {kOne, kTwo, kThree}, 0), 1);
  // Playing shows no picture before its first tick, so one is sent by hand.
  page.onPage([&] { page.preview().SendMessage(WM_TIMER, ThreeDPreviewCtrl::kPlayTimer); });
  page.onPage([&] { page.preview().UpdateWindow(); });
  EXPECT_EQ(galleryPicture(page.host(), "threed-preview-animation"), std::vector<std::string>{});
  ASSERT_EQ(start(page, {kThree}, ThreeDPreviewCtrl::kAdjustMode), 1);
  // Paints what is still pending, so that the gallery picture shows the new mode.
  page.onPage([&] { page.preview().UpdateWindow(); });
  EXPECT_EQ(galleryPicture(page.host(), "threed-preview-adjust"), std::vector<std::string>{});
}

}  // namespace
}  // namespace threed_preview_test
