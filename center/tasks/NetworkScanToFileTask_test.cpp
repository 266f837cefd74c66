// The network scan to file's own steps on the scan-to-file task: the scan
// goes into a temporary file of the feeder's type, the user chooses the
// destination afterwards, the file is moved there (replacing a file the
// user agreed to replace) or converted, and a failed or cancelled run
// leaves no temporary file. And the scan session's end.
#include "center/tasks/NetworkScanToFileTask.h"

#include "center/tasks/AIOTask.h"
#include "center/tasks/ScanSessionMgrTask.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace network_scan_to_file_test {

using center::testing::fileExists;
using center::testing::fileText;
using center::testing::fileExists;
using center::testing::SaveDialogSeen;
using center::testing::writeFile;

constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};

// The record starts zeroed and the copy stops one byte short of the field, so even a name that is
// too long stays terminated.
DEVMON_REQUEST_DATA requestOf(const char* device) {
  // What the monitor writes for a network panel's scan: its resolution,
  // the whole bed cropped, colour.
  DEVMON_REQUEST_DATA request{};
  strncpy(request.FriendlyName, device, sizeof request.FriendlyName - 1);
  request.TransportType = SC_TRANSPORT_NETWORK;
  request.DPI = {150, 150};
  request.ColorMode = 2;
  request.Content = 2;
  return request;
}

class NetworkScanToFileTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so it has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    // The folder outlives a single test, so finding it already there counts as success.
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
};

TEST_F(NetworkScanToFileTest, TheScanGoesToATemporaryFileOfTheFeedersType) {
  // Feeder 0 must give a .jpg name for one page, feeder 1 a .tif that can hold several.
  for (int feeder : {0, 1}) {
    CNetworkScanToFileTask task;
    CString path;
    ASSERT_EQ(task.ChooseOutputFile(path, feeder), 1);
    const std::string made(path);
    EXPECT_EQ(made.substr(made.size() - 4), feeder ? ".tif" : ".jpg");
    EXPECT_TRUE(fileExists(made));  // the name is taken
    // DoTask never runs here, so its cleanup does not either and the test removes the file itself.
    DeleteFileA(path);
  }
}

TEST_F(NetworkScanToFileTest, AJpegToAJpgIsMovedEvenOverAFileTheUserAgreedToReplace) {
  CNetworkScanToFileTask task;
  CString temporary;
  ASSERT_EQ(task.ChooseOutputFile(temporary, 0), 1);
  // Choosing the path already created the file; this gives it contents that can be recognised
  // after the move.
  ASSERT_TRUE(writeFile(std::string(temporary), "scanned page"));
  ASSERT_TRUE(writeFile("C:\\Scans\\old.jpg", "the user's older picture"));
  CAIOReturn result;
  EXPECT_EQ(task.ProcessTempFile(temporary, "C:\\Scans\\old.jpg", &result), AIO_TASK_SUCCESS);
  EXPECT_FALSE(fileExists(std::string(temporary)));
  EXPECT_EQ(fileText("C:\\Scans\\old.jpg"), "scanned page");
  // Both names end in .jpg, so the file is moved and the scan core is never asked to convert.
  EXPECT_TRUE(scan->sends.empty());
}

TEST_F(NetworkScanToFileTest, AJpegToABmpIsConvertedAndTheTemporaryFileDeleted) {
  CNetworkScanToFileTask task;
  // ConvertTempFile fails without the send settings and the scan core, so the settings are
  // translated before the direct call. The move test above needs neither.
  ASSERT_TRUE(task.TranslateSettings());
  CString temporary;
  ASSERT_EQ(task.ChooseOutputFile(temporary, 0), 1);
  CAIOReturn result;
  EXPECT_EQ(task.ProcessTempFile(temporary, "C:\\Scans\\page.bmp", &result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  // The temporary file is the input of this send, which tells a conversion from a scan.
  EXPECT_EQ(scan->sends[0].inFile, std::string(temporary));
  EXPECT_EQ(scan->sends[0].outFile, "C:\\Scans\\page.bmp");
  EXPECT_EQ(scan->sends[0].outFileType, 1);  // BMP
  EXPECT_FALSE(fileExists(std::string(temporary)));
  // A failed conversion: 2, and the temporary file is gone as well.
  scan->sendCodes = {SC_ERROR_DEVICE};
  // The first conversion deleted its temporary file, so the failing one needs a new one.
  ASSERT_EQ(task.ChooseOutputFile(temporary, 0), 1);
  EXPECT_EQ(task.ProcessTempFile(temporary, "C:\\Scans\\page.png", &result), AIO_TASK_FAILURE);
  EXPECT_FALSE(fileExists(std::string(temporary)));
}

TEST_F(NetworkScanToFileTest, ARunScansFirstAndAsksForTheDestinationAfterwards) {
  DEVMON_REQUEST_DATA request = requestOf("NET001");
  CNetworkScanToFileTask task;
  // Two overloads are called in turn: the first gives the scan settings, the second the panel
  // request that DoTask insists on.
  task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "NET001", 1);
  task.SetTaskParams(&request);
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\net.jpg", seen),
            AIO_TASK_SUCCESS);
  // The list runs from JPG to TXT because the run was set up as a single page, for which
  // ChooseDestinationFile passes the filter of all types.
  EXPECT_EQ(seen.types.front(), "JPG(*.jpg)");
  EXPECT_EQ(seen.types.back(), "TXT(*.txt)");
  // One send is the scan itself. The destination is a .jpg like the temporary file, so no second
  // send converts it.
  ASSERT_EQ(scan->sends.size(), 1u);
  const std::string temporary = scan->sends[0].outFile;
  EXPECT_NE(temporary, "C:\\Scans\\net.jpg");
  EXPECT_FALSE(fileExists(temporary));
  EXPECT_TRUE(fileExists("C:\\Scans\\net.jpg"));
  // The base run left the temporary path in the record; DoTask must have replaced it with the
  // user's choice.
  EXPECT_STREQ(result.GetFilePath(), "C:\\Scans\\net.jpg");
}

TEST_F(NetworkScanToFileTest, ACancelledDestinationOrAFailedScanLeavesNoTemporaryFile) {
  DEVMON_REQUEST_DATA request = requestOf("NET001");
  {
    CNetworkScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "NET001", 1);
    task.SetTaskParams(&request);
    CAIOReturn result;
    SaveDialogSeen seen;
    EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "", seen),
              AIO_TASK_FAILURE);
    // Shows that the run ended at the dialog and not earlier, so the missing file below is the
    // work of DoTask's cleanup.
    EXPECT_TRUE(seen.shown);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_FALSE(fileExists(scan->sends[0].outFile));
  }
  // Clears the first run's send, so that index 0 below belongs to the second.
  scan->reset();
  scan->sendCodes = {SC_ERROR_DEVICE_LOST};
  {
    CNetworkScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "NET001", 1);
    task.SetTaskParams(&request);
    CAIOReturn result;
    // Called without the dialog helper: a failed scan must return before any destination is asked
    // for.
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_FALSE(fileExists(scan->sends[0].outFile));
  }
  // Without a request nothing is scanned.
  scan->reset();
  CNetworkScanToFileTask task;
  // Only the settings are given, so the request pointer is still null and DoTask stops before the
  // base run.
  task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "NET001", 1);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_TRUE(scan->sends.empty());
}

TEST_F(NetworkScanToFileTest, TheSessionTaskEndsTheSessionOnlyForAction2) {
  DEVMON_REQUEST_DATA request = requestOf("NET001");
  // What a new record holds, to prove that the row without a request stores nothing in it.
  const long untouched = CAIOReturn().GetHResult();
  // A row gives the action, request and session code, then the expected result, stored code and
  // number of ended sessions. With action 2 the code -5 is stored and the task fails, though the
  // session was ended once; actions 1 and -1 store -1 and end none.
  const struct {
    int action;
    DEVMON_REQUEST_DATA* request;
    int endCode;
    int result;
    long stored;
    size_t ended;
  } cases[] = {
      {2, &request, 0, AIO_TASK_SUCCESS, 0, 1},
      {2, &request, -5, AIO_TASK_FAILURE, -5, 1},
      {1, &request, 0, AIO_TASK_FAILURE, -1, 0},
      {-1, &request, 0, AIO_TASK_FAILURE, -1, 0},
      {2, nullptr, 0, AIO_TASK_NO_RESULT_RECORD, untouched, 0},
  };
  for (const auto& c : cases) {
    scan->reset();
    scan->endSessionCode = c.endCode;
    CAIOTask handle(AIO_TASK_SCAN_SESSION_MGR);
    ASSERT_NE(handle.operator->(), nullptr);
    handle->SetTaskParams(c.action, c.request);
    CAIOReturn result;
    EXPECT_EQ(handle->DoTask(&result), c.result) << c.action;
    EXPECT_EQ(result.GetHResult(), c.stored) << c.action;
    // Fatal on a wrong count, so that the element read below exists.
    ASSERT_EQ(scan->endedSessions.size(), c.ended);
    if (c.ended) {
      EXPECT_EQ(scan->endedSessions[0], "NET001");
    }
  }
  // A null record gives the same code as a missing request, even with action 2 and a valid
  // request.
  CScanSessionMgrTask task;
  task.SetTaskParams(2, &request);
  EXPECT_EQ(task.DoTask(nullptr), AIO_TASK_NO_RESULT_RECORD);
}

}  // namespace network_scan_to_file_test
