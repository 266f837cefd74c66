// The scan-to-application task against the scan core's and the task
// dialogs' scripted doubles: clipboard without an application, text
// recognition by what the application takes, RTF or TXT, the photo
// editor's switch on a quoted path, the document manager left alone, the
// single-page question, and several pages collected in a TIFF that does
// not stay behind.
#include "center/tasks/ScanToAppTask.h"

#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace scan_to_app_test {

using center::testing::applicationRecord;
using center::testing::fileExists;

constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};

class ScanToAppTest : public center::testing::TaskTest {
 protected:
  int run(int intent, tagVIEWAPPINFO* app, int promptMode = 1, AdvancedScanSettings* advanced = nullptr) {
    ScanToAppTask task;
    task.SetTaskParams(intent, 1, app, kWholeBed, "USB001", promptMode);
    task.SetAdvancedSettingsRecord(advanced);
    CAIOReturn result;
    return task.DoTask(&result);
  }
};

TEST_F(ScanToAppTest, WithoutAnApplicationThePageGoesToTheClipboard) {
  EXPECT_EQ(run(AIO_SCAN_COLOR_DOCUMENT, nullptr, 2), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);  // several pages need an application
  EXPECT_EQ(scan->sends[0].destination, DDS_CLIPBOARD);
  EXPECT_FALSE(scan->sends[0].doOcr);
  EXPECT_EQ(scan->sends[0].adfPages, 1);
  EXPECT_EQ(scan->sends[0].printer, "USB001");
}

TEST_F(ScanToAppTest, TextRecognitionFollowsWhatTheApplicationTakes) {
  tagVIEWAPPINFO textOnly = applicationRecord("C:\\Apps\\write.exe", "TXT");
  tagVIEWAPPINFO imageOnly = applicationRecord("C:\\Apps\\paint.exe", "BMP,JPG");
  tagVIEWAPPINFO withRtf = applicationRecord("C:\\Apps\\office.exe", "JPG,RTF,TXT");
  tagVIEWAPPINFO withTxt = applicationRecord("C:\\Apps\\notes.exe", "BMP,TXT");
  tagVIEWAPPINFO rtfFirst = applicationRecord("C:\\Apps\\word.exe", "RTF,JPG");
  AdvancedScanSettings ocr{};
  ocr.bOcr = 1;
  ocr.nColorIntent = 2;
  ocr.nResolution = ocr.nResolution2 = 150;
  ocr.area = kWholeBed;
  const struct {
    tagVIEWAPPINFO* app;
    int intent;
    AdvancedScanSettings* advanced;
    BOOL doOcr;
    int outFileType;
  } cases[] = {
      {&textOnly, AIO_SCAN_COLOR_PHOTO, nullptr, TRUE, 12},
      {&textOnly, AIO_SCAN_BW_PHOTO, nullptr, TRUE, 12},
      {&textOnly, AIO_SCAN_COLOR_DOCUMENT, nullptr, TRUE, 12},
      {&imageOnly, AIO_SCAN_COLOR_DOCUMENT, nullptr, FALSE, 1},
      {&imageOnly, AIO_SCAN_BW_DOCUMENT, nullptr, FALSE, 1},
      {&imageOnly, AIO_SCAN_ADVANCED, &ocr, FALSE, 1},  // the application wins over the record's flag
      {&withRtf, AIO_SCAN_COLOR_DOCUMENT, nullptr, TRUE, 13},
      {&withRtf, AIO_SCAN_COLOR_PHOTO, nullptr, FALSE, 2},
      {&withTxt, AIO_SCAN_BW_DOCUMENT, nullptr, TRUE, 12},
      {&withTxt, AIO_SCAN_ADVANCED, &ocr, TRUE, 12},
      {&withTxt, AIO_SCAN_ADVANCED, nullptr, FALSE, 1},
      {&rtfFirst, AIO_SCAN_COLOR_DOCUMENT, nullptr, TRUE, 13},
      {&rtfFirst, AIO_SCAN_COLOR_PHOTO, nullptr, FALSE, 0},  // RTF to an image: the scan core's default
  };
  for (const auto& c : cases) {
    scan->reset();
    EXPECT_EQ(run(c.intent, c.app, 1, c.advanced), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].destination, DDS_APPLICATION);
    EXPECT_EQ(scan->sends[0].appName, c.app->szAppPath);
    EXPECT_EQ(scan->sends[0].doOcr, c.doOcr) << c.app->szFileTypes << " intent " << c.intent;
    EXPECT_EQ(scan->sends[0].outFileType, c.outFileType) << c.app->szFileTypes << " intent " << c.intent;
  }
}

TEST_F(ScanToAppTest, ThePhotoEditorGetsItsSwitchAfterItsQuotedPath) {
  const struct {
    const char* program;
    std::string command;
  } cases[] = {
      {"C:\\Program Files\\Nuvela\\NUVELPE.EXE", "\"C:\\Program Files\\Nuvela\\NUVELPE.EXE\" -s"},
      {"C:\\Apps\\nuvelpe.exe", "\"C:\\Apps\\nuvelpe.exe\" -s"},
      {"C:\\Program Files\\Paint\\paint.exe", "C:\\Program Files\\Paint\\paint.exe"},
  };
  for (const auto& c : cases) {
    scan->reset();
    tagVIEWAPPINFO app = applicationRecord(c.program, "JPG");
    EXPECT_EQ(run(AIO_SCAN_COLOR_PHOTO, &app), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].appName, c.command);
  }
}

TEST_F(ScanToAppTest, TheDocumentManagerIsLeftToItsOwnRoadBeforeAnyScan) {
  tagVIEWAPPINFO manager = applicationRecord("C:\\Program Files\\Nuvela K470\\PageManager\\docmgrpm.exe", "TIF");
  EXPECT_EQ(run(AIO_SCAN_COLOR_DOCUMENT, &manager), AIO_TASK_DOC_MGR_CHOSEN);
  EXPECT_TRUE(scan->sends.empty());
}

TEST_F(ScanToAppTest, TheFeederWithASinglePageApplicationAsksFirst) {
  tagVIEWAPPINFO app = applicationRecord("C:\\Apps\\paint.exe", "BMP,JPG");
  for (int answer : {2, 3, 1}) {
    scan->reset();
    scan->statuses = {_WSCAN_DEVICE_STATUS{AIO_DEVICE_STATUS_FEEDER, 0}};
    dialogs->clear();
    dialogs->answer(AIO_DLG_SINGLE_PAGE_APP, {answer});
    EXPECT_EQ(run(AIO_SCAN_COLOR_PHOTO, &app), answer == 2 ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE);
    EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{18});
    ASSERT_EQ(scan->sends.size(), answer == 2 ? 1u : 0u);
    if (answer == 2) {
      EXPECT_EQ(scan->sends[0].adfPages, 1);
    }
  }
}

TEST_F(ScanToAppTest, SeveralPagesReachTheApplicationAndTheCollectingTiffDoesNotStay) {
  tagVIEWAPPINFO app = applicationRecord("C:\\Apps\\viewer.exe", "JPG,TIF");
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_NO});
  EXPECT_EQ(run(AIO_SCAN_COLOR_PHOTO, &app, 2), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 3u);
  const std::string temporary = scan->sends[0].outFile;
  EXPECT_NE(temporary.find(".tif"), std::string::npos);
  EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
  EXPECT_EQ(scan->sends[1].outFile, temporary);
  EXPECT_EQ(scan->sends[2].destination, DDS_APPLICATION);
  EXPECT_EQ(scan->sends[2].inFile, temporary);
  EXPECT_EQ(scan->sends[2].outFile, "");
  EXPECT_EQ(scan->sends[2].outFileType, 0);  // JPG first: a single-image type
  EXPECT_FALSE(fileExists(temporary));

  // A failed scan leaves no TIFF either.
  scan->reset();
  scan->sendCodes = {SC_ERROR_DEVICE_LOST};
  EXPECT_EQ(run(AIO_SCAN_COLOR_PHOTO, &app, 2), AIO_TASK_FAILURE);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_FALSE(fileExists(scan->sends[0].outFile));
}

}  // namespace scan_to_app_test
