// A panel request's scan to file: the device, resolution, window, colour
// and content of the request reach the scan; a name is cut to its room; a
// request whose resolution or window makes no scan runs none; without a
// request the center's defaults hold.
#include "center/tasks/OpPanelScanToFileTask.h"

#include "center/testing/SaveDialogDriver.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace op_panel_scan_to_file_test {

using center::testing::SaveDialogSeen;

using center::testing::panelScanRequest;

class OpPanelScanToFileTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
  int run(OpPanelScanToFileTask& task, const std::string& name, SaveDialogSeen& seen) {
    CAIOReturn result;
    const int done = center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, name, seen);
    if (done == AIO_TASK_SUCCESS) {
      EXPECT_EQ(std::string(result.GetFilePath()), name);
    }
    return done;
  }
};

TEST_F(OpPanelScanToFileTest, TheRequestsDeviceResolutionWindowColourAndContentAreScanned) {
  DEVMON_REQUEST_DATA request = panelScanRequest();
  OpPanelScanToFileTask task;
  task.SetTaskParams(&request);
  EXPECT_STREQ(task.PrinterName(), "Nuvela K470 USB");
  SaveDialogSeen seen;
  ASSERT_EQ(run(task, "C:\\Scans\\panel.jpg", seen), AIO_TASK_SUCCESS);
  EXPECT_TRUE(seen.shown);
  ASSERT_EQ(scan->sends.size(), 1u);
  const auto& sent = scan->sends[0];
  EXPECT_EQ(sent.device, "Nuvela K470 USB");
  EXPECT_EQ(sent.xDpi, 150);
  EXPECT_EQ(sent.yDpi, 300);
  EXPECT_FLOAT_EQ(sent.x, 1.0f);
  EXPECT_FLOAT_EQ(sent.y, 1.0f);
  EXPECT_FLOAT_EQ(sent.width, 4.0f);
  EXPECT_FLOAT_EQ(sent.height, 3.0f);
  EXPECT_EQ(sent.colorFormat, SC_COLOR_GRAYSCALE);
  EXPECT_EQ(sent.outFile, "C:\\Scans\\panel.jpg");
  ASSERT_NE(task.ScanInfo(), nullptr);
  EXPECT_EQ(task.ScanInfo()->GetContentType(), 3);
}

TEST_F(OpPanelScanToFileTest, ANameLongerThanItsRoomIsCutTo259Bytes) {
  DEVMON_REQUEST_DATA request = panelScanRequest();
  std::memset(request.FriendlyName, 'D', sizeof request.FriendlyName);  // no terminator
  OpPanelScanToFileTask task;
  task.SetTaskParams(&request);
  EXPECT_EQ(std::string(task.PrinterName()), std::string(259, 'D'));
}

// No scan has a window of a resolution of 0 or less, or left of or above
// the glass: nothing of such a request is applied and nothing is scanned.
TEST_F(OpPanelScanToFileTest, ARequestWhoseResolutionOrWindowMakesNoScanRunsNone) {
  center::testing::logRecordsInMessageBoxes();
  const struct {
    const char* what;
    LONG dpiX, dpiY, xPos, yPos;
  } cases[] = {
      {"no vertical resolution", 150, 0, 0, 0},
      {"a negative resolution", -150, 150, 0, 0},
      {"left of the glass", 150, 150, -1, 0},
      {"above the glass", 150, 150, 0, -300},
  };
  for (const auto& c : cases) {
    scan->reset();
    DEVMON_REQUEST_DATA request = panelScanRequest();
    request.DPI = {c.dpiX, c.dpiY};
    request.Area.xPos = c.xPos;
    request.Area.yPos = c.yPos;
    OpPanelScanToFileTask task;
    task.SetTaskParams(&request);
    // Fails before the save dialog would be shown.
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE) << c.what;
    EXPECT_TRUE(scan->sends.empty()) << c.what;
    if (task.ScanInfo()) {  // the record's own
      EXPECT_EQ(task.ScanInfo()->GetContentType(), 2) << c.what;
    }
  }
  EXPECT_TRUE(center::testing::messageBoxSaid("Error(s) in OpPanelScanToFileTask::SetScanInfo"));
}

TEST_F(OpPanelScanToFileTest, WithoutARequestTheCentersDefaultsHold) {
  OpPanelScanToFileTask task;
  task.SetTaskParams(nullptr);
  SaveDialogSeen seen;
  ASSERT_EQ(run(task, "C:\\Scans\\plain.jpg", seen), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].xDpi, 150);
  EXPECT_EQ(scan->sends[0].colorFormat, SC_COLOR_RGB);
}

}  // namespace op_panel_scan_to_file_test
