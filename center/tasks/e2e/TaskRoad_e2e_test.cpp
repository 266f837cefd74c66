// A task on the scan-task base, end to end: PNQTafcn loads the real scan
// core beside it, which scans the simulator's glass on USB and hands the
// page to the data director; the task dialogs' and the job-status host's
// doubles stand in for the programs outside. A page of the glass becomes
// a file; a busy device is told and the run fails; a device lost mid-scan
// or a cancel from the job-status window leaves no file and never success.
#include "center/testing/FilePictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TestScanTask.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::readPicture;
using center::testing::TestScanTask;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kFolder = "C:\\Scans";
constexpr const char* kPage = "C:\\Scans\\page.png";
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

class TaskRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(CreateDirectoryA(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
  }
  int run(const AIO_SCAN_AREA& area, int use, CAIOReturn& result) {
    TestScanTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, use, area, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    task.SetOutputFile(kPage);
    return task.DoTask(&result);
  }
  // Waits (bounded) until the host's record holds `line`.
  static bool hostRecorded(const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const auto log = center::testing::jobStatusHostLog();
      if (std::find(log.begin(), log.end(), line) != log.end()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
  }
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
};

// The page through a task on the rig's road: the file holds the glass,
// the device scanned the window asked for, the job-status window saw the
// job through.
void pageBecomesAFile(ScanRig& rig, center::testing::TaskDialogsScript& dialogs) {
  ASSERT_TRUE(center::testing::registerJobStatusHost());
  CAIOReturn result;
  {
    TestScanTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 1, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    task.SetOutputFile(kPage);
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  EXPECT_EQ(std::string(result.GetFilePath()), kPage);
  EXPECT_EQ(result.GetHResult(), 0);
  Picture written;
  ASSERT_EQ(readPicture(kPage, written), "");
  EXPECT_EQ(written.width, 600);
  EXPECT_EQ(written.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(written, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 4.0);
  EXPECT_LT(difference.farShare, 0.03);
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].yMils, 2500);
  EXPECT_EQ(scans[0].widthMils, 4000);
  EXPECT_EQ(scans[0].lengthMils, 3000);
  EXPECT_TRUE(dialogs.kinds().empty());
  const auto log = center::testing::jobStatusHostLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "start\t/F=" + rig.deviceName() + "\t/C=0");
  const auto first = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("data", 0) == 0; });
  ASSERT_NE(first, log.end());
  EXPECT_EQ(first->rfind("data\t1424\t", 0), 0u) << *first;
  EXPECT_EQ(log.back().rfind("data\t1426\t100\t", 0), 0u) << log.back();
}

TEST_F(TaskRoadTest, APageOfTheGlassBecomesAFileThatMatchesIt) { pageBecomesAFile(rig, *dialogs); }

TEST(TaskRoadNetworkTest, APageOfTheGlassOfANetworkDeviceBecomesAFileThatMatchesIt) {
  platform::setRootSetting("messagebox", "ok");
  ScanRig rig(Road::Dov3);
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  ASSERT_TRUE(CreateDirectoryA(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  pageBecomesAFile(rig, *dialogs);
}

TEST_F(TaskRoadTest, ABusyDeviceIsToldAndTheRunFailsWithoutAFile) {
  sim::ScannerCondition condition;
  condition.busy = true;
  rig.usbDevice()->setScannerCondition(condition);
  CAIOReturn result;
  EXPECT_EQ(run(kWindow, 1, result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_BUSY);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{1});
  EXPECT_FALSE(fileExists(kPage));
  // Free again, the same task scans.
  rig.usbDevice()->setScannerCondition({});
  dialogs->clear();
  CAIOReturn again;
  EXPECT_EQ(run(kWindow, 1, again), AIO_TASK_SUCCESS);
  EXPECT_TRUE(fileExists(kPage));
}

TEST_F(TaskRoadTest, ADeviceLostMidScanLeavesNoFileAndNeverSucceeds) {
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  CAIOReturn result;
  EXPECT_NE(run(AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, 1, result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
  EXPECT_EQ(std::string(result.GetFilePath()), "");
  EXPECT_FALSE(fileExists(kPage));
  EXPECT_TRUE(filesLike(std::string(kFolder) + "\\*").empty());
}

TEST_F(TaskRoadTest, ACancelFromTheJobStatusWindowStopsTheScanAndLeavesNoFile) {
  ASSERT_TRUE(center::testing::registerJobStatusHost());
  platform::setRootSetting("jobstatus.cancelat", "10");
  // Small packets, each read a little late: the scan reports many steps.
  rig.device().setCpdScan({}, 4096, 0);
  sim::Fault slow;
  slow.readDelay = std::chrono::milliseconds(5);
  rig.usbDevice()->setFault(sim::InterfaceKind::Scanner, "\\0", slow);
  CAIOReturn result;
  EXPECT_NE(run(AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, 1, result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_CANCELLED);
  EXPECT_FALSE(fileExists(kPage));
  EXPECT_TRUE(filesLike(std::string(kFolder) + "\\*").empty());
  EXPECT_TRUE(hostRecorded("asked to cancel"));
  // The scanner was given back.
  EXPECT_EQ(rig.device().count("scanLocks"), rig.device().count("scanUnlocks"));
}

}  // namespace
