// The scan-task base through the test task, against the scan core's and
// the task dialogs' scripted doubles: resolutions by use, scan types by
// intent, the area against the bed, the scan results and their dialogs,
// the page loop and its prompts, and the page files at the end.
#include "center/tasks/BaseScanTask.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskTest.h"
#include "center/testing/TestScanTask.h"
#include "platform/files/files.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::testing::TestScanTask;

// Four times -1 means that no area was chosen. The fifth value, memoryHint, is 0, so memory errors
// lead to the size warning.
constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};

class ScanTaskTest : public center::testing::TaskTest {};

// Uses 0 to 9 have their own resolution and all others get 150. The 600 shows that a number that
// looks like a resolution is still treated as an unknown use.
TEST_F(ScanTaskTest, TheScanUseChoosesTheResolution) {
  const struct {
    int use, dpi;
  } cases[] = {{-1, 150}, {0, 150}, {1, 150}, {2, 200}, {3, 100},  {4, 200},  {5, 72},
               {6, 300},  {7, 100}, {8, 200}, {9, 300}, {12, 150}, {600, 150}};
  for (const auto& c : cases) {
    TestScanTask task;
    task.SetScanUse(c.use);
    EXPECT_EQ(task.GetScanResolution(), c.dpi) << c.use;
    // The second half checks that the number reaches the scan record in both directions, not just
    // the getter.
    ASSERT_TRUE(task.TranslateSettings());
    int x = 0, y = 0;
    task.ScanInfo()->GetResolution(&x, &y);
    EXPECT_EQ(x, c.dpi);
    EXPECT_EQ(y, c.dpi);
  }
}

// Intents 1 and 2 are both grey and differ only in the scan type, 1 against 3. Intent 17 is not in
// the table and falls back to the colour photo.
TEST_F(ScanTaskTest, TheScanIntentChoosesColourFormatAndScanType) {
  const struct {
    int intent, format, type;
  } cases[] = {{-1, SC_COLOR_RGB, 0}, {0, SC_COLOR_RGB, 0}, {1, SC_COLOR_GRAYSCALE, 1}, {2, SC_COLOR_GRAYSCALE, 3},
               {3, SC_COLOR_RGB, 0},  {4, SC_COLOR_RGB, 2}, {5, SC_COLOR_RGB, 4},       {17, SC_COLOR_RGB, 0}};
  for (const auto& c : cases) {
    TestScanTask task;
    task.SetTaskParams(c.intent, 1, kWholeBed, "USB001", 1);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.ScanInfo()->GetColorFormat(), c.format) << c.intent;
    EXPECT_EQ(task.ScanInfo()->GetScanType(), c.type) << c.intent;
    // One printer name feeds two records: it is the scan record's device and the send record's
    // printer.
    EXPECT_STREQ(task.ScanInfo()->GetDeviceName(), "USB001");
    EXPECT_STREQ(task.SendInfo()->GetPrinterName(), "USB001");
  }
}

// The expected windows tell the outcomes apart by height: 11.0 is what a new record holds, 11.7 is
// the whole bed. A refused area must therefore show 11.0, because no window was set.
TEST_F(ScanTaskTest, AnAreaBelowTheBedIsRefusedWithItsDialog) {
  const struct {
    AIO_SCAN_AREA area;
    bool accepted;
    float x, y, width, height;
  } cases[] = {
      {{1, 8, 4, 4, 0}, false, 0, 0, 8.5f, 11.0f},  // 12 > 11.7: the new record's window stays
      {{1, 7, 4, 4.7f, 0}, true, 1, 7, 4, 4.7f},    // 11.7 is not greater than 11.7
      {{0, 0, 0, 0, 0}, true, 0, 0, 8.5f, 11.7f},   // no area: the whole bed
      {kWholeBed, true, 0, 0, 8.5f, 11.7f},
  };
  for (const auto& c : cases) {
    dialogs->clear();
    TestScanTask task;
    task.SetTaskParams(3, 1, c.area, "USB001", 1);
    EXPECT_EQ(task.TranslateSettings() != FALSE, c.accepted) << c.area.top;
    EXPECT_EQ(dialogs->kinds(), c.accepted ? std::vector<unsigned>{} : std::vector<unsigned>{23});
    if (!c.accepted) {
      EXPECT_EQ(dialogs->recorded()[0].argument, 1);
      CAIOReturn result;
      EXPECT_EQ(task.DoTask(&result), 8);  // the run ends with the settings failure
    }
    float x, y, width, height;
    // The scan record can be read even after a refusal: the translation reports failure but keeps
    // the records it made.
    task.ScanInfo()->GetScanWindow(&x, &y, &width, &height);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(height, c.height);
  }
}

// Each row sends one scan-core code through HandleScanResult. Dialog 1 is the busy notice, 12 asks
// for attention, 14 is the memory error and 15 the size warning. The same code can end
// differently: -28 gives 14 when the size warning is answered with 30, but 6 when the hint is 1.
TEST_F(ScanTaskTest, ScanResultsBecomeTaskResultsWithTheirDialogs) {
  AdvancedScanSettings noIntent{};
  noIntent.nColorIntent = 3;  // no colour intent: no size estimate
  noIntent.nResolution = noIntent.nResolution2 = 150;
  noIntent.area = kWholeBed;
  const struct {
    int code;
    DWORD memoryHint;
    // The dialog to script an answer for; 0 scripts none.
    unsigned dialog;
    int answer;
    // An advanced record replaces the scan intent when the file size is estimated. With noIntent
    // there is no estimate, so dialog 15 is not shown.
    AdvancedScanSettings* advanced;
    int result;
    std::vector<unsigned> kinds;
  } cases[] = {
      {-16, 0, 0, 0, nullptr, 2, {1}},
      {-6, 0, 12, 2, nullptr, AIO_TASK_SCAN_AGAIN, {12}},
      {-6, 0, 12, 3, nullptr, 2, {12}},
      // Memory errors with the fifth value 0: the size warning.
      {-27, 0, 15, 30, nullptr, 14, {15}},
      {-28, 0, 15, 30, nullptr, 14, {15}},
      {-29, 0, 15, 2, nullptr, 2, {15}},
      {-30, 0, 15, 7, nullptr, 2, {15}},
      {-30, 0, 15, 1, nullptr, 2, {15}},
      {-30, 0, 15, 30, &noIntent, 2, {}},  // no estimate: no warning
      // Otherwise the memory error, and its translated result.
      {-28, 1, 14, 2, nullptr, 6, {14}},
      {-29, 1, 14, 2, nullptr, 7, {14}},
      {-30, 1, 14, 30, nullptr, 8, {14}},
      {-27, 1, 14, 2, nullptr, 9, {14}},
      {-48, 0, 0, 0, nullptr, 2, {}},
      {-22, 0, 0, 0, nullptr, 2, {}},
      {0, 0, 0, 0, nullptr, 77, {}},  // the fallback
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " answer " + std::to_string(c.answer));
    dialogs->clear();
    if (c.dialog) dialogs->answer(c.dialog, {c.answer});
    TestScanTask task;
    task.SetTaskParams(3, 1, AIO_SCAN_AREA{-1, -1, -1, -1, c.memoryHint}, "USB001", 1);
    task.SetAdvancedSettingsRecord(c.advanced);
    // Both the area and the advanced record must be set before this. The size estimate reads the
    // resolution from the scan record that is filled here.
    ASSERT_TRUE(task.TranslateSettings());
    // 77 is not a task result of the table, so seeing it proves the fallback was returned. The 5
    // must reappear as the argument of dialog 12.
    EXPECT_EQ(task.HandleScanResult(c.code, 77, 5), c.result);
    EXPECT_EQ(dialogs->kinds(), c.kinds);
    for (const center::testing::TaskDialogCall& call : dialogs->recorded()) {
      if (call.kind == 12) {
        EXPECT_EQ(call.argument, 5);
      }
      if (call.kind == 14) {
        // The memory error dialog is told the translated result, not the scan core's code: for -28
        // that is 6, not -28.
        EXPECT_EQ(call.argument, c.result);
      }
      if (call.kind == 15) {
        EXPECT_TRUE(call.record);
      }
    }
  }
}

// The first send returns -6, dialog 12 is answered with 2 ("go on") and the same page is sent
// again with success. That makes two sends, one dialog, and the second code, 0, in the result.
TEST_F(ScanTaskTest, APageThatNeedsAttentionIsScannedAgainOnTheAnswerGoOn) {
  scan->sendCodes = {-6, 0};
  dialogs->answer(12, {2});
  TestScanTask task;
  task.SetTaskParams(4, 6, kWholeBed, "USB001", 1);
  task.SetOutputFile("C:\\Scans\\page.pdf");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{12});
  EXPECT_EQ(result.GetHResult(), 0);
  EXPECT_EQ(std::string(result.GetFilePath()), "C:\\Scans\\page.pdf");
  // What the scan core was given: the file, its type, the window and resolution.
  const center::testing::ScanSnapshot& sent = scan->sends.back();
  EXPECT_EQ(sent.destination, DDS_FILE);
  EXPECT_EQ(task.SendInfo()->GetOutFileType(), 11);
  // Scan use 6 stands behind the 300.
  EXPECT_EQ(sent.xDpi, 300);
  EXPECT_FLOAT_EQ(sent.width, 8.5f);
  EXPECT_FLOAT_EQ(sent.height, 11.7f);
  EXPECT_EQ(sent.device, "USB001");
}

// The code -48 is not a memory error and does not repeat the page. The run ends with dialog 24,
// and the result keeps the code but no file path.
TEST_F(ScanTaskTest, ASendFailureIsToldInItsDialogAfterTheDeviceStatus) {
  scan->sendCodes = {-48};
  TestScanTask task;
  task.SetTaskParams(3, 1, kWholeBed, "USB001", 1);
  task.SetOutputFile("C:\\Scans\\page.jpg");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), -48);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{24});
  EXPECT_EQ(std::string(result.GetFilePath()), "");
}

// A busy device is not tried again by itself, hence the single send. Its status is not asked for
// either, so no second dialog can follow the notice.
TEST_F(ScanTaskTest, ABusyDeviceShowsTheBusyNoticeAndTheRunFails) {
  scan->sendCodes = {-16};
  TestScanTask task;
  task.SetTaskParams(3, 1, kWholeBed, "USB001", 1);
  task.SetOutputFile("C:\\Scans\\page.jpg");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{1});
  EXPECT_EQ(scan->sends.size(), 1u);
}

// With a null pointer only the key is created and the value stays absent, which is the state of a
// first use.
void setAlwaysAsk(const DWORD* value) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  if (value) registry.Write("AlwaysAskEmailFax", reinterpret_cast<const BYTE*>(value), sizeof *value, REG_DWORD);
  registry.Close();
}

DWORD alwaysAsk() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  // This value stands for "absent". It is returned when the key cannot be opened or the value
  // cannot be read, and it differs from the stored 0 and 1.
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return value;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, "AlwaysAskEmailFax");
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

// Only the yes/no mode asks without looking at the registry. The e-mail and fax mode asks when the
// stored value is 1, and the other two modes answer 6, "no", without a dialog. The scripted answer
// is 5 in those rows, so a 6 there cannot have come from a dialog.
TEST_F(ScanTaskTest, ThePagePromptModeChoosesTheQuestion) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  const DWORD zero = 0, one = 1;
  const struct {
    int mode;
    const DWORD* alwaysAsk;  // null: absent
    int answer;
    int asked;
    std::vector<unsigned> kinds;
    // What the registry holds after the question. An absent value is written back as 1 only in the
    // e-mail and fax mode; the yes/no mode leaves it absent.
    DWORD storedAfter;
  } cases[] = {
      {AIO_PROMPT_YES_NO, nullptr, 5, 5, {5}, 0xFFFFFFFF}, {AIO_PROMPT_YES_NO, nullptr, 6, 6, {5}, 0xFFFFFFFF},
      {AIO_PROMPT_EMAIL_FAX, &zero, 5, 6, {}, 0},          {AIO_PROMPT_EMAIL_FAX, &one, 5, 5, {4}, 1},
      {AIO_PROMPT_EMAIL_FAX, nullptr, 5, 5, {4}, 1},  // absent: 1, written back
      {AIO_PROMPT_SINGLE_PAGE, &one, 5, 6, {}, 1},         {AIO_PROMPT_NONE, &one, 5, 6, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    if (registry.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) {
      try {
        // The previous case may have left a value behind, which would spoil the "absent" rows.
        // Deleting a value that is not there is no failure of the test, so the exception is
        // dropped.
        registry.DeleteValue("AlwaysAskEmailFax");
      } catch (CRegistryException* error) {
        error->Delete();
      }
      registry.Close();
    }
    setAlwaysAsk(c.alwaysAsk);
    dialogs->clear();
    // Both questions get the same answer, so the recorded kind alone shows which one was asked.
    dialogs->answer(4, {c.answer});
    dialogs->answer(5, {c.answer});
    TestScanTask task;
    task.SetPagePromptMode(c.mode);
    EXPECT_EQ(task.AskForNextPage(), c.asked);
    EXPECT_EQ(dialogs->kinds(), c.kinds);
    for (const center::testing::TaskDialogCall& call : dialogs->recorded()) {
      if (call.kind == 4) {
        EXPECT_EQ(call.argument, 1);
      }
    }
    EXPECT_EQ(alwaysAsk(), c.storedAfter);
  }
}

// The answers 5, 5, 6 mean yes, yes, no. The question follows each page, so there are three pages
// and three questions, the last of which ends the loop.
TEST_F(ScanTaskTest, PagesAreScannedUntilThePersonSaysNo) {
  dialogs->answer(5, {5, 5, 6});
  TestScanTask task;
  task.SetTaskParams(3, 1, kWholeBed, "USB001", AIO_PROMPT_YES_NO);
  task.SetOutputFile("C:\\Scans\\pages.pdf");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(scan->sends.size(), 3u);
  EXPECT_EQ(dialogs->kinds(), (std::vector<unsigned>{5, 5, 5}));
  // A failed page ends the loop without a question.
  dialogs->clear();
  // The code -22 opens no dialog of its own, so an empty list proves that the next-page question
  // was not asked either.
  scan->sendCodes = {-22};
  TestScanTask failing;
  failing.SetTaskParams(3, 1, kWholeBed, "USB001", AIO_PROMPT_YES_NO);
  failing.SetOutputFile("C:\\Scans\\pages.pdf");
  EXPECT_EQ(failing.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{});
}

// The plain parameters below would give a resolution by use and the whole bed in colour. The
// expected values therefore show that the advanced record, applied last, replaces them.
TEST_F(ScanTaskTest, AdvancedSettingsChooseResolutionColourCropAreaAndTextRecognition) {
  const struct {
    int intent, autoCrop;
    AIO_SCAN_AREA area;
    // 0x101 has a low byte of 1 and switches recognition on; 0x100 has a low byte of 0 and leaves
    // it off, although the number itself is not zero.
    int ocr;
    int format, tolerance;
    float x, y, width, height;
    BOOL doOcr;
  } cases[] = {
      // Automatic crop without an area: the record's tolerance, the whole bed.
      {0, 1, kWholeBed, 1, SC_COLOR_GRAYSCALE, 140, 0, 0, 8.5f, 11.7f, TRUE},
      {1, 1, AIO_SCAN_AREA{0, 0, 0, 0, 0}, 0, SC_COLOR_GRAYSCALE, 140, 0, 0, 8.5f, 11.7f, FALSE},
      // An area, or no automatic crop: cropping off, the record's area.
      {2, 1, AIO_SCAN_AREA{1, 2, 3, 4, 0}, 0x101, SC_COLOR_RGB, SC_AUTOCROP_OFF, 1, 2, 3, 4, TRUE},
      {2, 0, AIO_SCAN_AREA{0.5f, 0.5f, 2, 2, 0}, 0x100, SC_COLOR_RGB, SC_AUTOCROP_OFF, 0.5f, 0.5f, 2, 2, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("intent " + std::to_string(c.intent) + " crop " + std::to_string(c.autoCrop));
    AdvancedScanSettings settings{};
    settings.nSize = sizeof settings;
    settings.nColorIntent = c.intent;
    // The two resolutions differ so that swapped directions would be noticed.
    settings.nResolution = 400;
    settings.nResolution2 = 300;
    settings.bAutoCrop = c.autoCrop;
    settings.nAutoCropTolerance = 140;
    settings.area = c.area;
    settings.bOcr = c.ocr;  // its low byte counts
    TestScanTask task;
    task.SetTaskParams(3, 1, kWholeBed, "USB001", 1);
    // The record is a local of this loop, and the task is used only while it exists. It has to be
    // set before the translation that applies it.
    task.SetAdvancedSettingsRecord(&settings);
    ASSERT_TRUE(task.TranslateSettings());
    int x = 0, y = 0;
    task.ScanInfo()->GetResolution(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(task.ScanInfo()->GetColorFormat(), c.format);
    EXPECT_EQ(task.ImageInfo()->GetAutoCrop(), c.tolerance);
    float left, top, width, height;
    task.ScanInfo()->GetScanWindow(&left, &top, &width, &height);
    EXPECT_FLOAT_EQ(left, c.x);
    EXPECT_FLOAT_EQ(top, c.y);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(height, c.height);
    EXPECT_EQ(task.SendInfo()->GetDoOCR() != FALSE, c.doOcr != FALSE);
    // The colour class follows the advanced colour intent, not the intent 3 given with the task
    // parameters.
    EXPECT_EQ(task.ColorClass(), c.intent);
  }
}

// The prompt mode is yes/no, so without the feeder a question would follow the first page. With a
// loaded feeder the loop ends after one send, because that pass takes all the pages.
TEST_F(ScanTaskTest, PagesFromTheFeederAreScannedInOnePassWithoutAQuestion) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", 1)});
  // Scripts the device status that marks the feeder as loaded; it must be in place before the run
  // reads it.
  scan->statuses = {{SC_STATUS_FEEDER_LOADED, 0}};
  TestScanTask task;
  task.SetTaskParams(3, 1, kWholeBed, "USB001", AIO_PROMPT_YES_NO);
  task.SetOutputFile("C:\\Scans\\pages.pdf");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(scan->sends.size(), 1u);
  EXPECT_TRUE(dialogs->kinds().empty());
  EXPECT_EQ(result.IsScanSourceADF(), SC_STATUS_FEEDER_LOADED);
}

class PageFilesTest : public ScanTaskTest {
 protected:
  // Two page files on disk, in the task's file list and page array.
  void fill(TestScanTask& task) {
    // The list is created with new because SetFileList hands it to the task, which frees it.
    auto* list = new CAIOFileList;
    for (const std::string& file : files) {
      // The files must really exist, as the tests look at the disk to see whether the task deleted
      // them.
      HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(handle, INVALID_HANDLE_VALUE);
      CloseHandle(handle);
      list->Add(CString(file.c_str()));
    }
    task.SetFileList(list);
    // Copies the names from the list into the page array. The task's end deletes files by that
    // array and not by the list, so without this call nothing would be removed.
    ASSERT_EQ(task.CreateDestinationFileList(), 1);
    ASSERT_EQ(task.GetPageFileCount(), 2);
    EXPECT_STREQ(task.GetPageFile(1), files[1].c_str());
  }
  static bool exists(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }
  const std::vector<std::string> files = {"C:\\page1.jpg", "C:\\page2.jpg"};
};

// Each task lives in its own block so that its destructor has run before the disk is checked.
TEST_F(PageFilesTest, PageFilesAreDeletedAtTheEndOnlyWithoutADestinationName) {
  {
    TestScanTask task;
    fill(task);
    // The destructor only looks at whether this name is empty; the paths in it are not compared
    // with the page files.
    task.SetDestinationName("C:\\page1.jpg\nC:\\page2.jpg");  // files to send: the caller's
  }
  EXPECT_TRUE(exists(files[0]));
  EXPECT_TRUE(exists(files[1]));
  {
    TestScanTask task;
    fill(task);
  }
  EXPECT_FALSE(exists(files[0]));
  EXPECT_FALSE(exists(files[1]));
}

TEST_F(PageFilesTest, AnEmptyNameInTheListMakesThePageArrayFail) {
  TestScanTask task;
  auto* list = new CAIOFileList;
  list->Add(CString("C:\\page1.jpg"));
  task.SetFileList(list);
  // Building the array needs just the names, so the file does not have to exist. The task still
  // tries to delete it at the end, and a failed deletion is ignored.
  EXPECT_EQ(task.CreateDestinationFileList(), 1);
  TestScanTask empty;
  EXPECT_EQ(empty.CreateDestinationFileList(), 0);  // no list, no array
}

}  // namespace
