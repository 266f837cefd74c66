// The file preview against the scan core's double and the real imaging
// toolkit: the picture scaled into a window of 300 x 300 pixels, its
// resolution limited to 300 dots per inch on the 9x line only, the record
// holding a bitmap of its own that outlives the task, and the failures.
#include "center/tasks/FilePreviewTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPelsPerInch = 39.37;

// A BMP of 60 x 40 pixels at x by y dots per inch.
std::string writePicture(const std::string& path, int x, int y) {
  HGLOBAL dib = center::testing::makeDib(60, 40, x);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  header->biXPelsPerMeter = static_cast<LONG>(std::lround(x * kPelsPerInch));
  header->biYPelsPerMeter = static_cast<LONG>(std::lround(y * kPelsPerInch));
  GlobalUnlock(dib);
  const bool written = center::testing::writeBmp(path, dib);
  GlobalFree(dib);
  return written ? path : std::string();
}

int dpiOf(LONG pelsPerMeter) { return static_cast<int>(pelsPerMeter / kPelsPerInch + 0.5); }

class FilePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    auto* scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    center::testing::scanCoreScript()->reset();
  }
  // Runs a preview of `path`; answers the task's result.
  int preview(const std::string& path, CAIOReturn& result) {
    CAIOTask handle(AIO_TASK_FILE_PREVIEW);
    EXPECT_NE(dynamic_cast<CFilePreviewTask*>(handle.operator->()), nullptr);
    if (!handle.operator->()) return 0;
    CString file(path.c_str());
    handle->SetTaskParams(file, CWnd::FromHandle(window));
    return handle->DoTask(&result);
  }
  HWND window = nullptr;
};

TEST_F(FilePreviewTest, OnThe9xLineTheResolutionIsLimitedTo300AndOnTheNtLineLeftAlone) {
  const struct {
    const char* os;
    int x, y, shownX, shownY;
  } cases[] = {{"98", 600, 600, 300, 300},  {"98", 600, 400, 300, 200}, {"98", 1200, 300, 300, 75},
               {"98", 300, 300, 300, 300},  {"95", 400, 800, 150, 300}, {"xp", 600, 400, 600, 400},
               {"xp", 1200, 300, 1200, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.x) + " x " + std::to_string(c.y));
    platform::setRootSetting("os", c.os);
    const std::string path = writePicture("C:\\picture.bmp", c.x, c.y);
    ASSERT_FALSE(path.empty());
    CAIOReturn result;
    ASSERT_EQ(preview(path, result), AIO_TASK_SUCCESS);
    EXPECT_EQ(result.GetHResult(), 0);
    ASSERT_NE(result.GetDIB(), nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(static_cast<HGLOBAL>(result.GetDIB())));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(dpiOf(header->biXPelsPerMeter), c.shownX);
    EXPECT_EQ(dpiOf(header->biYPelsPerMeter), c.shownY);
    GlobalUnlock(static_cast<HGLOBAL>(result.GetDIB()));
  }
}

// The bitmap the record holds is its own: it outlives the task, whose
// scaler is gone, fitting the window.
TEST_F(FilePreviewTest, TheRecordsBitmapOutlivesTheTask) {
  const std::string path = writePicture("C:\\photo.bmp", 20, 20);  // 3 x 2 inches
  ASSERT_FALSE(path.empty());
  CAIOReturn result;
  ASSERT_EQ(preview(path, result), AIO_TASK_SUCCESS);
  ASSERT_NE(result.GetHBmp(), nullptr);
  BITMAP shown{};
  ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof shown, &shown), 0);
  EXPECT_GT(shown.bmWidth, 0);
  EXPECT_LE(shown.bmWidth, 300);
  float width = 0, height = 0;
  result.GetImageDimensions(width, height);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  // A second run replaces the record's bitmap and image.
  ASSERT_EQ(preview(path, result), AIO_TASK_SUCCESS);
  ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof shown, &shown), 0);
}

// A photo of 6 x 4 inches at 100 dots per inch fills the window's width
// in the bed's proportions; kept for the gallery.
TEST_F(FilePreviewTest, APhotoFileIsShownWholeInTheWindow) {
  HGLOBAL photo = center::testing::makePhotoDib(600, 400, 100);
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", photo));
  GlobalFree(photo);
  CAIOReturn result;
  ASSERT_EQ(preview("C:\\photo.bmp", result), AIO_TASK_SUCCESS);
  BITMAP shown{};
  ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof shown, &shown), 0);
  EXPECT_GT(shown.bmWidth, shown.bmHeight);
  EXPECT_TRUE(center::testing::keepForGallery(result.GetHBmp(), "center-file-preview"));
}

TEST_F(FilePreviewTest, AnEmptyPathOrAFileThatIsNoPictureGivesMinusTwoAndNoBitmap) {
  ASSERT_TRUE(platform::testing::writeText("C:\\notes.txt", "not a picture"));
  for (const char* path : {"", "C:\\notes.txt", "C:\\missing.bmp"}) {
    SCOPED_TRACE(path);
    CAIOReturn result;
    EXPECT_EQ(preview(path, result), AIO_TASK_FAILURE);
    EXPECT_EQ(result.GetHResult(), -2);
    EXPECT_EQ(result.GetHBmp(), nullptr);
    EXPECT_EQ(result.GetDIB(), nullptr);
  }
}

TEST_F(FilePreviewTest, WithoutAWindowOrACapabilityThePreviewFailsWithMinusOne) {
  {
    CFilePreviewTask task;
    CString file("C:\\photo.bmp");
    task.SetTaskParams(file, static_cast<CWnd*>(nullptr));
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
    EXPECT_EQ(result.GetHResult(), -1);
  }
  center::testing::scanCoreScript()->capabilityCode = -22;
  CAIOReturn result;
  EXPECT_EQ(preview("C:\\photo.bmp", result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), -1);
}

}  // namespace
