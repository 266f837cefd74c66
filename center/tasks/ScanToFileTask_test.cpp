// The scan-to-file task against the scan core's and the task dialogs'
// scripted doubles, its save dialog answered as a person would: the types
// the chooser offers for each set-up, the file and its text recognition
// the send record gets, cancel, the scan-to-PDF entry, and several pages
// collected in a temporary TIFF that is converted and removed.
#include "center/tasks/ScanToFileTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scan_to_file_test {

using center::testing::fileExists;
using center::testing::SaveDialogSeen;

constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};

// The file types of a filter as the dialog lists them.
std::vector<std::string> typesOf(const char* filter) {
  std::vector<std::string> types;
  std::string text(filter);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t bar = text.find('|', at);
    if (bar == std::string::npos || bar == at) break;
    types.push_back(text.substr(at, bar - at));
    const std::size_t next = text.find('|', bar + 1);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return types;
}

class ScanToFileTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
};

TEST_F(ScanToFileTest, TheChooserOffersTheTypesThatFitTheScan) {
  AdvancedScanSettings ocr{};
  ocr.bOcr = 1;
  AdvancedScanSettings pages{};
  pages.bExtraOption = 1;
  const struct {
    int intent;
    int promptMode;
    AdvancedScanSettings* advanced;
    int feeder;
    const char* extension;
    const char* filter;
  } cases[] = {
      {AIO_SCAN_BW_PHOTO, 1, nullptr, 1, "tif", kMultiPageImagesFilter},
      {AIO_SCAN_BW_PHOTO, 1, nullptr, 0, "jpg", kImageTypesFilter},
      {AIO_SCAN_COLOR_PHOTO, 1, nullptr, 0, "jpg", kImageTypesFilter},
      {AIO_SCAN_COLOR_PHOTO, 1, &ocr, 0, "jpg", kImageTypesFilter},  // the photo rule comes last
      {AIO_SCAN_COLOR_PHOTO, 2, nullptr, 0, "jpg", kImageTypesFilter},
      {AIO_SCAN_COLOR_DOCUMENT, 1, nullptr, 0, "rtf", kTextTypesFilter},
      {AIO_SCAN_BW_DOCUMENT, 1, nullptr, 1, "rtf", kTextTypesFilter},
      {AIO_SCAN_NO_SELECTION, 1, nullptr, 0, "jpg", kAllTypesFilter},
      {AIO_SCAN_NO_SELECTION, 1, nullptr, 1, "tif", kMultiPageTypesFilter},
      {AIO_SCAN_NO_SELECTION, 2, nullptr, 0, "tif", kMultiPageTypesFilter},
      {AIO_SCAN_NO_SELECTION, 1, &pages, 0, "tif", kMultiPageTypesFilter},
      {AIO_SCAN_NO_SELECTION, 1, &ocr, 0, "rtf", kTextTypesFilter},
      {AIO_SCAN_ADVANCED, 1, &ocr, 1, "rtf", kTextTypesFilter},
      {AIO_SCAN_BW_DOCUMENT, 1, nullptr, 0, "rtf", kTextTypesFilter},
  };
  for (const auto& c : cases) {
    ScanToFileTask task;
    task.SetTaskParams(c.intent, 1, kWholeBed, "USB001", c.promptMode);
    task.SetAdvancedSettingsRecord(c.advanced);
    CString extension;
    CString filter;
    task.ChooseFileTypes(c.feeder, extension, filter);
    EXPECT_STREQ(extension, c.extension) << c.intent << " mode " << c.promptMode << " feeder " << c.feeder;
    EXPECT_STREQ(filter, c.filter) << c.intent << " mode " << c.promptMode << " feeder " << c.feeder;
  }
  ScanToFileTask pdf;
  pdf.SetTaskParams(kWholeBed, 1, "USB001");
  pdf.SetAdvancedSettingsRecord(&ocr);
  CString extension;
  CString filter;
  pdf.ChooseFileTypes(1, extension, filter);
  EXPECT_STREQ(extension, "pdf");
  EXPECT_STREQ(filter, kPdfOnlyFilter);
}

TEST_F(ScanToFileTest, TheDestinationsTypeDecidesTextRecognition) {
  const struct {
    const char* path;
    int result;
    BOOL ocr;
  } cases[] = {{"C:\\Scans\\a.PDF", 1, TRUE}, {"C:\\Scans\\a.pdf", 1, TRUE}, {"C:\\Scans\\a.Rtf", 1, TRUE},
               {"C:\\Scans\\a.txt", 1, TRUE}, {"C:\\Scans\\a.jpg", 1, FALSE}, {"C:\\Scans\\a.TIF", 1, FALSE},
               {"C:\\Scans\\noext", 0, FALSE}, {"", 0, FALSE}};
  for (const auto& c : cases) {
    ScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "USB001", 1);
    ASSERT_TRUE(task.TranslateSettings());
    task.SendInfo()->SetDoOCR(!c.ocr);
    EXPECT_EQ(task.SetFileSendInfo(c.path), c.result) << c.path;
    if (!c.result) continue;
    EXPECT_EQ(task.SendInfo()->GetDoOCR(), c.ocr) << c.path;
    EXPECT_STREQ(task.SendInfo()->GetImageOutFile(), c.path);
    EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_FILE);
    EXPECT_STREQ(task.SendInfo()->GetPrinterName(), "USB001");
  }
}

TEST_F(ScanToFileTest, ThePageGoesToTheFileChosenInTheSaveDialog) {
  CAIOTask handle(AIO_TASK_SCAN_TO_FILE);
  CAIOBaseTask* task = handle.operator->();
  ASSERT_NE(task, nullptr);
  task->SetTaskParams(AIO_SCAN_BW_PHOTO, 1, kWholeBed, "USB001", 1);
  CAIOReturn result;
  SaveDialogSeen seen;
  const int done = center::testing::runAnsweringSaveDialog([&] { return task->DoTask(&result); },
                                                           "C:\\Scans\\page.jpg", seen, "center-tasks-scan-to-file");
  EXPECT_EQ(done, AIO_TASK_SUCCESS);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.types, typesOf(kImageTypesFilter));
  EXPECT_EQ(seen.gallery, std::vector<std::string>{});
  EXPECT_STREQ(result.GetFilePath(), "C:\\Scans\\page.jpg");
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].outFile, "C:\\Scans\\page.jpg");
  EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
  EXPECT_FALSE(scan->sends[0].doOcr);
  EXPECT_EQ(scan->sends[0].xDpi, 150);
}

TEST_F(ScanToFileTest, ACancelledSaveDialogScansNothing) {
  ScanToFileTask task;
  task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "USB001", 1);
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "", seen),
            AIO_TASK_FAILURE);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(scan->sends.empty());
  EXPECT_STREQ(result.GetFilePath(), "");
}

TEST_F(ScanToFileTest, TheFeederOffersTheMultiPageImagesAndAPdfTurnsRecognitionOn) {
  scan->statuses = {_WSCAN_DEVICE_STATUS{AIO_DEVICE_STATUS_FEEDER, 0}};
  ScanToFileTask task;
  task.SetTaskParams(AIO_SCAN_BW_PHOTO, 1, kWholeBed, "USB001", 1);
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\Stack.PDF",
                                                    seen),
            AIO_TASK_SUCCESS);
  EXPECT_EQ(seen.types, typesOf(kMultiPageImagesFilter));
  // Prompt mode 1: the feeder changes only the chooser, one send.
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].outFile, "C:\\Scans\\Stack.PDF");
  EXPECT_TRUE(scan->sends[0].doOcr);
}

TEST_F(ScanToFileTest, TheSizeWarningsOtherButtonEndsTheRunWith14AndOtherFailuresWith2) {
  scan->memoryCode = SC_ERROR_PHYSICAL_MEMORY;
  dialogs->answer(AIO_DLG_FILE_SIZE_WARNING, {AIO_DLG_ALTERNATIVE});
  {
    ScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWholeBed, "USB001", 1);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SIZE_WARNING_ALTERNATIVE);
  }
  scan->memoryCode = SC_ERROR_PHYSICAL_MEMORY;
  {
    ScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, AIO_SCAN_AREA{-1, -1, -1, -1, 1}, "USB001", 1);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);  // 6 from the memory error becomes 2
  }
  EXPECT_TRUE(scan->sends.empty());
}

TEST_F(ScanToFileTest, ThePdfEntryScansAColourDocumentAt300) {
  ScanToFileTask task;
  task.SetTaskParams(kWholeBed, 0, "USB001");
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\doc.pdf", seen),
            AIO_TASK_SUCCESS);
  EXPECT_EQ(seen.types, typesOf(kPdfOnlyFilter));
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].xDpi, 300);
  EXPECT_EQ(scan->sends[0].yDpi, 300);
  EXPECT_EQ(scan->sends[0].scanType, 2);
  EXPECT_EQ(scan->sends[0].colorFormat, SC_COLOR_RGB);
  EXPECT_EQ(scan->sends[0].outFile, "C:\\Scans\\doc.pdf");
  EXPECT_TRUE(scan->sends[0].doOcr);
}

TEST_F(ScanToFileTest, SeveralPagesToAPdfGoThroughATemporaryTiffThatIsRemoved) {
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_YES, AIO_DLG_NO});
  ScanToFileTask task;
  task.SetTaskParams(kWholeBed, 1, "USB001");
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\three.pdf",
                                                    seen),
            AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 4u);
  const std::string temporary = scan->sends[0].outFile;
  EXPECT_NE(temporary.find(".tif"), std::string::npos);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(scan->sends[page].outFile, temporary);
    EXPECT_GT(scan->sends[page].xDpi, 0);  // scanned
  }
  EXPECT_EQ(scan->sends[3].inFile, temporary);
  EXPECT_EQ(scan->sends[3].outFile, "C:\\Scans\\three.pdf");
  EXPECT_EQ(scan->sends[3].xDpi, 0);  // converted, not scanned
  EXPECT_FALSE(fileExists(temporary));
  EXPECT_STREQ(result.GetFilePath(), "C:\\Scans\\three.pdf");
}

TEST_F(ScanToFileTest, AFailedMultiPageScanConvertsNothingAndRemovesItsTemporaryTiff) {
  scan->sendCodes = {SC_ERROR_DEVICE_LOST};
  ScanToFileTask task;
  task.SetTaskParams(kWholeBed, 1, "USB001");
  CAIOReturn result;
  SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return task.DoTask(&result); }, "C:\\Scans\\three.pdf",
                                                    seen),
            AIO_TASK_FAILURE);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_FALSE(fileExists(scan->sends[0].outFile));
  EXPECT_FALSE(fileExists("C:\\Scans\\three.pdf"));
  EXPECT_STREQ(result.GetFilePath(), "");
}

}  // namespace scan_to_file_test
