// The print preview: the rotation in half turns, the landscape swap by the
// selection, the record's own bitmap that outlives the task, the edition
// that shows only letter paper at 75, and the failures without devmode.
#include "center/tasks/PrintPreviewTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/user/user.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

namespace {

constexpr AIO_SCAN_AREA kNoArea{0, 0, 0, 0, 0};

class PrintPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    auto* scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 170, 234, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    devmode.dmSize = sizeof(DEVMODEW);
    devmode.dmPaperSize = 1;
  }
  void TearDown() override {
    DestroyWindow(window);
    center::testing::scanCoreScript()->reset();
  }
  // A preview of a 4 x 3 inch picture with `layoutKind` and `rotation`.
  int preview(CAIOBaseTask& task, int layoutKind, int rotation, DEVMODEW* given, CAIOReturn& result) {
    POINT point{0, 0};
    RECT rect{0, 0, 0, 0};
    task.SetTaskParams(center::testing::makeDib(40, 30, 10), CWnd::FromHandle(window), 2, 0, kNoArea, kNoArea,
                       layoutKind, 2, 100, 4, 3, 8.5f, 11, rotation, 0, 2, 0, 0, 0, 1,
                       reinterpret_cast<DEVMODEA*>(given), 0, 0, &point, &rect, 1, "", 8.5f, 11.7f, 100);
    return task.DoTask(&result);
  }
  HWND window = nullptr;
  DEVMODEW devmode{};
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
  } cases[] = {{{0, 0, 12, 9, 0}, 8, 1},
               {{0, 0, 10, 8, 0}, 8, 0},
               {{0, 0, 12, 9, 0}, 8.5f, 0},
               {{-1, -1, -1, -1, 0}, 8, 0}};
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

TEST_F(PrintPreviewTest, AnEditionThatShowsOnlyLetterPaperPreviewsAt75) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_AIO_VSIONLY", 1)});
  PrintPreviewTask task;
  CAIOReturn result;
  EXPECT_EQ(preview(task, 2, 0, &devmode, result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetPreviewResolution(), 75);
}

}  // namespace
