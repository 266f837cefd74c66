// The task framework where the task dialogs library is missing: every
// dialog answers 1, so a device-status check that would show a dialog (a
// device condition) stops, one without status bits shows none and goes on,
// and the progress bar shows nothing.
#include "center/testing/TaskDoubles.h"
#include "center/testing/TestScanTask.h"

#include <gtest/gtest.h>

namespace {

TEST(MissingDialogsTest, AStatusCheckThatWouldShowADialogStopsAndTheProgressBarIsClosed) {
  ASSERT_EQ(center::testing::taskDialogsScript(), nullptr);
  center::testing::ScanCoreScript* scan = center::testing::scanCoreScript();
  ASSERT_NE(scan, nullptr);
  center::testing::TestScanTask task;
  ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_SCAN_INFO));
  for (DWORD bits : {0x04u, 0x02u, 0x100u}) {
    scan->statuses = {{bits, 0}};
    EXPECT_EQ(task.DialogHandler().CheckDeviceStatus(task.ScanCore(), task.ScanInfo(), 1), 2) << bits;
  }
  scan->statuses = {{0, 0}};
  EXPECT_EQ(task.DialogHandler().CheckDeviceStatus(task.ScanCore(), task.ScanInfo(), 1), 1);
  EXPECT_EQ(task.DialogHandler().DisplayTaskDlg(AIO_DLG_NEXT_PAGE, 0), AIO_DLG_NOTHING_SHOWN);
  EXPECT_EQ(task.DialogHandler().UpdateProgress(10), AIO_DLG_NOTHING_SHOWN);
  EXPECT_TRUE(task.DialogHandler().IsClosed());
  EXPECT_EQ(CTaskDlgHandler::SendStatusCallback(20, &task.DialogHandler()), 1);
  // A page of the scan loop: the device is busy, no dialog tells it, and the
  // run fails rather than going on.
  scan->statuses = {{0x04, 0}};
  CAIOReturn result;
  task.SetTaskParams(3, 6, AIO_SCAN_AREA{-1, -1, -1, -1, 0}, "Scanner", AIO_PROMPT_SINGLE_PAGE);
  task.SetOutputFile("C:\\Scans\\page.jpg");
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(scan->sends.size(), 0u);
}

}  // namespace
