// The query task, every kind: the memory a scan takes (only for a colour
// kind, window and resolution a scan has), the double-byte panel, the photo
// rectangles bounded by their block, the scan device offered (one only
// without network scanning), the network device's texts, the device status.
#include "center/tasks/QueryTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace query_task_test {

using center::testing::CenterResources;

class QueryTaskTest : public center::testing::TaskTest {
 protected:
  int calls(const char* name) {
    const auto all = scan->recorded();
    return static_cast<int>(std::count(all.begin(), all.end(), std::string(name)));
  }
};

TEST_F(QueryTaskTest, TheMemoryQueryAsksOnlyForAScanThatCanBeAndKeepsTheMemoryStatus) {
  const struct {
    const char* what;
    int colorKind;
    AIO_SCAN_AREA area;
    int resolution;
    int memoryCode;
    int done;
    bool asked;
    AIO_TASK_RESULT status;
  } cases[] = {
      {"no resolution", 2, {0, 0, 0, 0, 0}, 0, 0, AIO_TASK_FAILURE, false, AIO_TASK_SUCCESS},
      {"colour kind 3", 3, {0, 0, 8.5f, 11, 0}, 300, 0, AIO_TASK_FAILURE, false, AIO_TASK_SUCCESS},
      {"a negative window", 1, {-1, 0, 8.5f, 11, 0}, 300, 0, AIO_TASK_FAILURE, false, AIO_TASK_SUCCESS},
      {"enough memory", 2, {0, 0, 8.5f, 11, 0}, 300, 0, AIO_TASK_SUCCESS, true, AIO_TASK_SUCCESS},
      {"memory -28", 0, {0, 0, 8.5f, 11, 0}, 300, -28, AIO_TASK_SUCCESS, true, AIO_TASK_MEMORY_ERROR_28},
      {"another failure", 2, {0, 0, 8.5f, 11, 0}, 300, -5, AIO_TASK_FAILURE, true, AIO_TASK_SUCCESS},
  };
  for (const auto& c : cases) {
    scan->reset();
    scan->memoryCode = c.memoryCode;
    CAIOTask task(AIO_TASK_QUERY);
    ASSERT_NE(task.operator->(), nullptr);
    task->SetTaskParams(c.colorKind, c.area, c.resolution, AIO_QUERY_MEMORY_SIZE);
    CAIOReturn result;
    EXPECT_EQ(task->DoTask(&result), c.done) << c.what;
    EXPECT_EQ(calls("GetScanMemSize"), c.asked ? 1 : 0) << c.what;
    if (c.done == AIO_TASK_SUCCESS) {
      EXPECT_EQ(result.GetMemoryStatus(), c.status) << c.what;
      EXPECT_EQ(result.GetMemorySize(), 1000u) << c.what;
    }
  }
  CQueryTask task;
  EXPECT_EQ(task.DoTask(nullptr), AIO_TASK_NO_RESULT_RECORD);
}

TEST_F(QueryTaskTest, APanelIsDoubleByteForAnAsianLocaleALanguageMismatchOrTheDevicesWord) {
  const struct {
    const char* what;
    const char* locale;
    const char* language;
    int device;
    int dbcs;
  } cases[] = {
      {"single-byte everywhere", "00000409", "english", 0, 0},
      {"the device says so", "00000409", "english", 1, 1},
      {"an Asian locale", "00000411", "english", 0, 1},
      {"another language", "00000409", "another language", 0, 1},
  };
  for (const auto& c : cases) {
    CenterResources resources(center::testing::centerStrings(c.language));
    center::testing::setUserLocale(c.locale);
    scan->reset();
    scan->dbcsPanel = c.device;
    CQueryTask task;
    task.SetTaskParams(AIO_QUERY_DBCS_PANEL, "Nuvela K470 USB");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << c.what;
    EXPECT_EQ(result.IsDBCSOPPanel(), c.dbcs) << c.what;
    EXPECT_STREQ(task.ScanInfo()->GetDeviceName(), "Nuvela K470 USB") << c.what;
  }
}

TEST_F(QueryTaskTest, PhotoRectanglesNeverCountMoreThanTheirBlockHolds) {
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_NE(image, nullptr);
  const struct {
    int reported;
    int code;
    int done;
    int count;
  } cases[] = {{3, 0, AIO_TASK_SUCCESS, 3}, {25, 0, AIO_TASK_SUCCESS, 20}, {-4, 0, AIO_TASK_SUCCESS, 0},
               {3, -1, AIO_TASK_FAILURE, 0}};
  for (const auto& c : cases) {
    scan->reset();
    scan->segmentationCount = c.reported;
    scan->segmentationCode = c.code;
    CQueryTask task;
    task.SetTaskParams(image, AIO_QUERY_RECT_ARRAY);
    // The photo query makes no scan record of its own: a run before it left one.
    task.CreateScanObjects(AIO_CREATE_SCAN_INFO);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.done) << c.reported;
    int count = -1;
    RECT* rects = nullptr;
    result.GetRectArrayInfo(count, rects);
    if (c.done == AIO_TASK_SUCCESS) {
      EXPECT_EQ(count, c.count) << c.reported;
      ASSERT_NE(rects, nullptr);
      if (c.count > 2) {
        EXPECT_EQ(rects[2].left, 2);
      }
      GlobalFree(rects);
    } else {
      EXPECT_EQ(rects, nullptr);
    }
  }
  CQueryTask none;
  none.SetTaskParams(nullptr, AIO_QUERY_RECT_ARRAY);
  none.CreateScanObjects(AIO_CREATE_SCAN_INFO);
  CAIOReturn result;
  EXPECT_EQ(none.DoTask(&result), AIO_TASK_FAILURE);
  GlobalFree(image);
}

TEST_F(QueryTaskTest, AnEditionWithoutNetworkScanningOffersOneDevice) {
  const struct {
    DWORD networkScanning;
    const char* chosen;
    LONG network;
  } cases[] = {{0, "Nuvela K470 USB", 0}, {1, "Nuvela K470 Net", 1}};
  for (const auto& c : cases) {
    ui::testing::OptionLibrary options("pnqtjswr.dll",
                                       {ui::testing::number("IDO_AIO_NETWORKSCANNING_SUPPORT", c.networkScanning)});
    scan->reset();
    dialogs->clear();
    dialogs->answer(AIO_DLG_CHOOSE_DEVICE, {AIO_DLG_YES});
    dialogs->chosenEntry = 1;  // the second offered, when there is one
    scan->devices = {{"Nuvela K470 USB", "USB001", 0}, {"Nuvela K470 Net", "NET001", 1}};
    CQueryTask task;
    task.SetTaskParams(AIO_QUERY_SCAN_DEVICE);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << c.networkScanning;
    EXPECT_STREQ(result.GetScanDeviceInfo()->szDisplayName, c.chosen);
    EXPECT_EQ(result.GetScanDeviceInfo()->bNetwork, c.network);
    EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{AIO_DLG_CHOOSE_DEVICE});
  }
  // No device: nothing offered.
  scan->reset();
  dialogs->clear();
  CQueryTask task;
  task.SetTaskParams(AIO_QUERY_SCAN_DEVICE);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), 17);
  EXPECT_TRUE(dialogs->kinds().empty());
}

// As its callers make it: the task alone, the kind set and run.
TEST_F(QueryTaskTest, ANetworkQueryOfAFreshTaskAnswersTheDevicesTexts) {
  scan->networkInfo[0] = "10.6.0.20";
  scan->networkInfo[1] = "NET001";
  CQueryTask task;
  task.SetTaskParams(AIO_QUERY_NETWORK_INFO);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_STREQ(result.GetNetworkDeviceInfo()->strFirst, "10.6.0.20");
  EXPECT_STREQ(result.GetNetworkDeviceInfo()->strSecond, "NET001");
}

TEST_F(QueryTaskTest, TheNetworkDevicesTextsAndTheDeviceStatusReachTheResultRecord) {
  scan->networkInfo[0] = "10.6.0.20";
  scan->networkInfo[1] = "NET001";
  {
    CQueryTask task;
    task.SetTaskParams(AIO_QUERY_NETWORK_INFO);
    task.CreateScanObjects(AIO_CREATE_SCAN_INFO);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_STREQ(result.GetNetworkDeviceInfo()->strFirst, "10.6.0.20");
    EXPECT_STREQ(result.GetNetworkDeviceInfo()->strSecond, "NET001");
  }
  scan->statuses = {{AIO_DEVICE_STATUS_FEEDER, 7}};
  CQueryTask task;
  task.SetTaskParams(AIO_QUERY_DEVICE_STATUS);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetDeviceStatus(), AIO_DEVICE_STATUS_FEEDER);
  EXPECT_EQ(result.GetStatusTimeLeft(), 7u);
  // A kind the task does not know: without a scan record its settings
  // fail; with one, the query does.
  CQueryTask unknown;
  unknown.SetTaskParams(9);
  EXPECT_EQ(unknown.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  unknown.CreateScanObjects(AIO_CREATE_SCAN_INFO);
  EXPECT_EQ(unknown.DoTask(&result), AIO_TASK_FAILURE);
}

}  // namespace query_task_test
