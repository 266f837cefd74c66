// The process-image task: the processed image and its auto-crop rectangle
// in the result record, the display bitmap for a window the record's own
// (it outlives the task and the record deletes it), and what makes it fail.
#include "center/tasks/ProcessImageTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskTest.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace process_image_test {

class ProcessImageTest : public center::testing::TaskTest {};

TEST_F(ProcessImageTest, TheRecordGetsTheProcessedImageItsCropAndADisplayBitmapOfItsOwn) {
  scan->processCopies = true;
  scan->cropCode = 0;
  scan->cropRect = RECT{5, 6, 70, 80};
  HGLOBAL image = center::testing::makeDib(80, 100, 75);
  ASSERT_NE(image, nullptr);
  HWND window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  CAIOReturn result;
  {
    CAIOTask task(AIO_TASK_PROCESS_IMAGE);
    ASSERT_NE(task.operator->(), nullptr);
    task->SetTaskParams(image, CWnd::FromHandle(window), 2, 10, 128);
    EXPECT_EQ(task->DoTask(&result), AIO_TASK_SUCCESS);
  }
  // The task is gone with its renderer: the record's bitmap still stands.
  ASSERT_NE(result.GetDIB(), nullptr);
  EXPECT_NE(result.GetDIB(), image);
  EXPECT_EQ(result.GetHResult(), 0);
  EXPECT_EQ(CRect(result.GetAutoCropRect()), CRect(5, 6, 70, 80));
  BITMAP shown{};
  ASSERT_EQ(GetObjectA(result.GetHBmp(), sizeof shown, &shown), static_cast<int>(sizeof shown));
  EXPECT_GT(shown.bmWidth, 0);
  EXPECT_LE(shown.bmWidth, 200);
  EXPECT_LE(shown.bmHeight, 300);
  DestroyWindow(window);
  GlobalFree(image);
}

TEST_F(ProcessImageTest, NoImageOrAFailedProcessingGivesFailureAndNoBitmap) {
  HGLOBAL image = center::testing::makeDib(8, 8, 75);
  const struct {
    HGLOBAL image;
    bool copies;
    long code;
  } cases[] = {{nullptr, true, 0}, {image, false, 1}};
  for (const auto& c : cases) {
    scan->reset();
    scan->processCopies = c.copies;
    ProcessImageTask task;
    task.SetTaskParams(c.image, nullptr, 0, 0, 128);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
    EXPECT_EQ(result.GetHResult(), c.code);
    EXPECT_EQ(result.GetDIB(), nullptr);
    EXPECT_EQ(result.GetHBmp(), nullptr);
  }
  // Without a window: the image only.
  scan->reset();
  scan->processCopies = true;
  ProcessImageTask task;
  task.SetTaskParams(image, nullptr, 0, 0, 128);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_NE(result.GetDIB(), nullptr);
  EXPECT_EQ(result.GetHBmp(), nullptr);
  EXPECT_EQ(task.DoTask(nullptr), AIO_TASK_NO_RESULT_RECORD);
  GlobalFree(image);
}

}  // namespace process_image_test
