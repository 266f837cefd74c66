// The print preview: the rotation in half turns, the landscape swap by the
// selection, the record's own bitmap that outlives the task, the edition
// that shows only letter paper at 75, and the failures without devmode.
#include "center/tasks/PrintPreviewTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/imaging/testing/ImagingTesting.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/user/user.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr AIO_SCAN_AREA kNoArea{0, 0, 0, 0, 0};

using center::util::testing::pixelOf;

// The box around the photo's pixels on the drawn page (neither the paper's
// white nor the grey around the paper).
RECT photoBox(HBITMAP page) {
  BITMAP size{};
  GetObjectA(page, sizeof size, &size);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.bmWidth;
  info.bmiHeader.biHeight = -size.bmHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<std::size_t>(size.bmWidth) * size.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, page, 0, size.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  RECT box{size.bmWidth, size.bmHeight, -1, -1};
  for (int y = 0; y < size.bmHeight; ++y)
    for (int x = 0; x < size.bmWidth; ++x) {
      const DWORD colour = pixels[static_cast<std::size_t>(y) * size.bmWidth + x] & 0xFFFFFF;
      if (colour == 0xFFFFFF || colour == 0xC2C2C2) continue;  // paper, and the grey around it
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  return box;
}

class PrintPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    auto* scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 170, 234, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    devmode.dmSize = sizeof(DEVMODEA);
    devmode.dmPaperSize = 1;
  }
  void TearDown() override {
    DestroyWindow(window);
    center::testing::scanCoreScript()->reset();
  }
  // A preview of a 4 x 3 inch picture with `layoutKind` and `rotation`.
  int preview(CAIOBaseTask& task, int layoutKind, int rotation, DEVMODEA* given, CAIOReturn& result) {
    POINT point{0, 0};
    RECT rect{0, 0, 0, 0};
    task.SetTaskParams(center::testing::makeDib(40, 30, 10), CWnd::FromHandle(window), 2, 0, kNoArea, kNoArea,
                       layoutKind, 2, 100, 4, 3, 8.5f, 11, rotation, 0, 2, 0, 0, 0, 1,
                       reinterpret_cast<DEVMODEA*>(given), 0, 0, &point, &rect, 1, "", 8.5f, 11.7f, 100);
    return task.DoTask(&result);
  }
  HWND window = nullptr;
  DEVMODEA devmode{};
};

TEST_F(PrintPreviewTest, TheRotationCountsInHalfTurnsWithin0To360) {
  const struct {
    int rotation;
    float turns;
  } cases[] = {{0, 0}, {90, 0.5f}, {180, 1}, {270, 1.5f}, {360, 2}, {400, 0}, {-90, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(PrintPreviewTask::HalfTurns(c.rotation), c.turns) << c.rotation;
}

// Paper 8.5 x 11, output width 8: 12 x 9 turns the output, 10 x 8 does not.
TEST_F(PrintPreviewTest, TheOutputSizeIsTurnedForALandscapeSelectionLargerThanThePaper) {
  const struct {
    AIO_SCAN_AREA selection;
    float outputWidth;
    int swapped;
  } cases[] = {
      {{0, 0, 12, 9, 0}, 8, 1}, {{0, 0, 10, 8, 0}, 8, 0}, {{0, 0, 12, 9, 0}, 8.5f, 0}, {{-1, -1, -1, -1, 0}, 8, 0}};
  for (const auto& c : cases) {
    PrintPreviewTask task;
    POINT point{0, 0};
    RECT rect{0, 0, 0, 0};
    task.SetTaskParams(nullptr, nullptr, 2, 0, c.selection, kNoArea, AIO_LAYOUT_FIT_TO_SIZE, 1, 100, c.outputWidth, 6,
                       8.5f, 11, 0, 0, 0, 0, 0, 0, 1, nullptr, 0, 0, &point, &rect, 1, "", 8.5f, 11.7f, 75);
    EXPECT_EQ(task.SwapForSelection(), c.swapped) << c.selection.width << " x " << c.selection.height;
  }
}

// Each layout draws a page; the record's bitmap is its own and outlives
// the task and its renderer.
TEST_F(PrintPreviewTest, EachLayoutDrawsAPageWhoseBitmapOutlivesTheTask) {
  for (int kind : {0, 1, 2, 3, 4, 5, 7}) {
    for (int rotation : {0, 90}) {
      SCOPED_TRACE(kind * 1000 + rotation);
      CAIOReturn result;
      {
        CAIOTask handle(AIO_TASK_PRINT_PREVIEW);
        ASSERT_NE(dynamic_cast<PrintPreviewTask*>(handle.operator->()), nullptr);
        ASSERT_EQ(preview(*handle.operator->(), kind, rotation, &devmode, result), AIO_TASK_SUCCESS);
      }
      EXPECT_EQ(result.GetHResult(), 0);
      EXPECT_EQ(result.GetPreviewResolution(), 100);
      BITMAP page{};
      ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof page, &page), 0);
      EXPECT_GT(page.bmWidth, 0);
      EXPECT_GT(page.bmHeight, 0);
    }
  }
}

TEST_F(PrintPreviewTest, WithoutADevmodeThePreviewFailsWithMinusOne) {
  PrintPreviewTask task;
  CAIOReturn result;
  EXPECT_EQ(preview(task, 2, 0, nullptr, result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), -1);
  EXPECT_EQ(result.GetHBmp(), nullptr);
}

// The photo of 4 x 3 inches on the page (20 pixels an inch): a quarter
// turn draws it on turned paper, 3 x 4; a rotation outside 0 to 360 draws
// it as it is. Fit to a box of 4 x 4 inches keeps the whole photo, 4 x 3;
// the clipping kind fills the box.
TEST_F(PrintPreviewTest, TheRotationTurnsThePaperAndTheClippingKindFillsTheBox) {
  const struct {
    const char* what;
    int kind, rotation;
    float outputWidth, outputHeight;
    int width, height;  // of the photo on the page, pixels
  } cases[] = {{"a quarter turn", AIO_LAYOUT_PERCENTAGE, 90, 0, 0, 60, 80},
               {"400 degrees", AIO_LAYOUT_PERCENTAGE, 400, 0, 0, 80, 60},
               {"no turn", AIO_LAYOUT_PERCENTAGE, 0, 0, 0, 80, 60},
               {"fit to 4 x 4", AIO_LAYOUT_FIT_TO_SIZE, 0, 4, 4, 80, 60},
               {"clipped to 4 x 4", AIO_LAYOUT_FIT_TO_SIZE_CLIP, 0, 4, 4, 80, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    POINT point{0, 0};
    RECT rect{0, 0, 0, 0};
    CAIOReturn result;
    PrintPreviewTask task;
    task.SetTaskParams(center::testing::makePhotoDib(300, 225, 75), CWnd::FromHandle(window), 2, 0, kNoArea, kNoArea,
                       c.kind, 2, 100, c.outputWidth, c.outputHeight, 8.5f, 11, c.rotation, 0, 0, 0, 0, 0, 1,
                       reinterpret_cast<DEVMODEA*>(&devmode), 0, 0, &point, &rect, 1, "", 8.5f, 11.7f, 75);
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    const RECT box = photoBox(result.GetHBmp());
    EXPECT_NEAR(box.right - box.left, c.width, 3);
    EXPECT_NEAR(box.bottom - box.top, c.height, 3);
  }
}

// The edition that shows only letter paper: 8.5 x 11.7 inches at 75 go to
// the record before anything is drawn, whatever the bed the caller gave.
TEST_F(PrintPreviewTest, TheLetterOnlyEditionGivesTheRecord85By117At75) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_AIO_VSIONLY", 1)});
  PrintPreviewTask task;
  POINT point{0, 0};
  RECT rect{0, 0, 0, 0};
  // No window: the preview stops after the record got them.
  task.SetTaskParams(center::testing::makeDib(40, 30, 10), nullptr, 2, 0, kNoArea, kNoArea, AIO_LAYOUT_FIT_TO_PAGE, 2,
                     100, 4, 3, 8.5f, 11, 0, 0, 0, 0, 0, 0, 1, reinterpret_cast<DEVMODEA*>(&devmode), 0, 0, &point,
                     &rect, 1, "", 8.5f, 14, 100);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  float width = 0, height = 0;
  result.GetImageDimensions(width, height);
  EXPECT_FLOAT_EQ(width, 8.5f);
  EXPECT_FLOAT_EQ(height, 11.7f);
  EXPECT_EQ(result.GetPreviewResolution(), 75);
}

TEST_F(PrintPreviewTest, AnEditionThatShowsOnlyLetterPaperPreviewsAt75) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_AIO_VSIONLY", 1)});
  PrintPreviewTask task;
  CAIOReturn result;
  EXPECT_EQ(preview(task, 2, 0, &devmode, result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetPreviewResolution(), 75);
}

// The copy page's previews of the glass (the photo chosen, fitted to the
// page, as a poster of four sheets, at full size on turned paper) and the
// print page's of the photo alone at half size, centred; kept for the
// gallery. The chosen photo is what the page shows.
TEST_F(PrintPreviewTest, TheCopyAndPrintPreviewsShowThePhotoOnThePaper) {
  const struct {
    const char* name;
    int layoutKind, percentage, rotation, posterSize;
    bool wholeGlass;     // else the photo alone, as the print page has it
    POINT photo, paper;  // a pixel of the photo, one of bare paper
  } cases[] = {{"center-copy-preview-fit", AIO_LAYOUT_FIT_TO_PAGE, 100, 0, 0, true, {85, 105}, {85, 20}},
               {"center-copy-preview-poster", AIO_LAYOUT_POSTER, 100, 0, 2, true, {40, 60}, {40, 200}},
               {"center-copy-preview-paper-turned", AIO_LAYOUT_PERCENTAGE, 100, 90, 0, true, {85, 105}, {20, 105}},
               {"center-print-preview-half-centred", AIO_LAYOUT_PERCENTAGE, 50, 0, 0, false, {85, 105}, {20, 105}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL picture = c.wholeGlass ? center::testing::makeGlassDib(75) : center::testing::makePhotoDib(300, 225, 75);
    const AIO_SCAN_AREA selection = c.wholeGlass ? AIO_SCAN_AREA{1, 1, 4, 3, 0} : kNoArea;
    POINT point{0, 0};
    RECT rect{0, 0, 0, 0};
    CAIOReturn result;
    {
      PrintPreviewTask task;
      task.SetTaskParams(picture, CWnd::FromHandle(window), 2, 0, selection, kNoArea, c.layoutKind, 2, c.percentage, 8,
                         10.5f, 8.5f, 11, c.rotation, 0, c.posterSize, 0, 0, 0, 1,
                         reinterpret_cast<DEVMODEA*>(&devmode), 0, 0, &point, &rect, c.wholeGlass ? 0 : 1, "", 8.5f,
                         11.7f, 75);
      ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    }
    BITMAP page{};
    ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof page, &page), 0);
    EXPECT_NE(pixelOf(result.GetHBmp(), c.photo.x, c.photo.y), RGB(255, 255, 255));
    EXPECT_EQ(pixelOf(result.GetHBmp(), c.paper.x, c.paper.y), RGB(255, 255, 255));
    EXPECT_TRUE(center::testing::keepForGallery(result.GetHBmp(), c.name));
  }
}

}  // namespace
