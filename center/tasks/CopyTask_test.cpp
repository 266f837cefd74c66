// The copy task against the scan core's and the task dialogs' doubles: the
// scan resolution from the print quality, the device's own copy path, the
// landscape swap of the output size, the sheet found on the glass and
// trimmed, the poster's ordinary paper, and a print that fails after the
// scan never reported as success.
#include "center/tasks/CopyTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using center::testing::ScanCoreScript;

// The files of the temporary folder.
std::set<std::string> temporaryFiles() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  std::set<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.insert(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

constexpr AIO_SCAN_AREA kWholeBed{-1, -1, -1, -1, 0};
constexpr AIO_SCAN_AREA kWindow{1, 1, 4, 3, 0};

driver::NarrowDriverDevmode ourDevmode(SHORT quality) {
  driver::NarrowDriverDevmode devmode{};
  devmode.pub.dmSize = sizeof(DEVMODEA);
  devmode.pub.dmDriverExtra = driver::kPrivateSize;
  devmode.pub.dmPaperSize = 1;
  devmode.pub.dmPrintQuality = quality;
  devmode.pub.dmCopies = 1;
  devmode.dmPrivateSignature = driver::kPrivateSignature;
  return devmode;
}

struct Copy {
  int intent = AIO_SCAN_COLOR_PHOTO;
  AIO_PRINT_LAYOUT layout;
  AIO_SCAN_AREA area = kWholeBed;
};

void setUp(CAIOBaseTask& task, const Copy& copy, driver::NarrowDriverDevmode& devmode) {
  const AIO_PRINT_LAYOUT& l = copy.layout;
  task.SetTaskParams(copy.intent, l.layoutKind, l.position, l.percentage, l.outputWidth, l.outputHeight, l.paperWidth,
                     l.paperHeight, l.rotation, l.unread, l.posterSize, l.posterCropMarks, l.pagesPerSheet, l.pageOrder,
                     l.keepPaperSize, copy.area, 0, reinterpret_cast<DEVMODEA*>(&devmode), "USB001");
}

class CopyTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
  }
  // The script outlives the test in its process.
  void TearDown() override { scan->reset(); }
  ScanCoreScript* scan = nullptr;
};

TEST_F(CopyTaskTest, TheFactoryMakesACopyTask) {
  CAIOTask handle(AIO_TASK_COPY);
  ASSERT_NE(handle.operator->(), nullptr);
  EXPECT_NE(dynamic_cast<CopyTask*>(handle.operator->()), nullptr);
}

TEST_F(CopyTaskTest, ThePrintQualityChoosesTheScanResolution) {
  const struct {
    SHORT quality;
    int intent, kind, percentage, dpi;
  } cases[] = {
      {-1, AIO_SCAN_COLOR_PHOTO, 2, 100, 150}, {-2, AIO_SCAN_BW_DOCUMENT, 2, 100, 300},
      {-2, AIO_SCAN_COLOR_PHOTO, 2, 100, 200}, {-3, AIO_SCAN_BW_DOCUMENT, 2, 100, 600},
      {-4, AIO_SCAN_BW_DOCUMENT, 2, 100, 600}, {-4, AIO_SCAN_COLOR_DOCUMENT, 2, 100, 300},
      {0, AIO_SCAN_COLOR_PHOTO, 2, 100, 200},  {-1, AIO_SCAN_COLOR_PHOTO, 1, 150, 225},
      {-3, AIO_SCAN_COLOR_PHOTO, 1, 50, 300},  {-2, AIO_SCAN_COLOR_PHOTO, 1, 50, 100},
      {-2, AIO_SCAN_COLOR_PHOTO, 1, 0, 200},  // a zero percentage: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality * 1000 + c.percentage);
    driver::NarrowDriverDevmode devmode = ourDevmode(c.quality);
    CopyTask task;
    Copy copy;
    copy.intent = c.intent;
    copy.layout.layoutKind = c.kind;
    copy.layout.percentage = c.percentage;
    setUp(task, copy, devmode);
    EXPECT_EQ(task.GetCopyResolution(), c.dpi);
    ASSERT_TRUE(task.TranslateSettings());
    int x = 0, y = 0;
    task.ScanInfo()->GetResolution(&x, &y);
    EXPECT_EQ(x, c.dpi);
    EXPECT_EQ(y, c.dpi);
    EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_COPY);
    EXPECT_STREQ(task.SendInfo()->GetPrinterName(), "USB001");
  }
}

// The device copies by itself: one copy at 100 percent of a chosen area,
// on a device whose capability offers it; the progress then counts -1.
TEST_F(CopyTaskTest, OneCopyAtFullSizeOfAnAreaTakesTheDevicesOwnCopyPath) {
  const struct {
    const char* what;
    LONG fastCopy;
    SHORT copies;
    int kind, percentage;
    AIO_SCAN_AREA area;
    bool fast;
  } cases[] = {
      {"all holds", 3, 1, 1, 100, kWindow, true},    {"no fast copy", 0, 1, 1, 100, kWindow, false},
      {"two copies", 3, 2, 1, 100, kWindow, false},  {"150 percent", 3, 1, 1, 150, kWindow, false},
      {"fit to page", 3, 1, 2, 100, kWindow, false}, {"the sheet found on the glass", 3, 1, 1, 100, kWholeBed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scan->reset();
    scan->capability.lFastCopy = c.fastCopy;
    driver::NarrowDriverDevmode devmode = ourDevmode(-2);
    devmode.pub.dmCopies = c.copies;
    CopyTask task;
    Copy copy;
    copy.layout.layoutKind = c.kind;
    copy.layout.percentage = c.percentage;
    copy.area = c.area;
    setUp(task, copy, devmode);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.IsFastCopy(), c.fast ? 3 : 0);
    EXPECT_EQ(task.SendInfo()->GetDoFastPathCopy(), c.fast ? TRUE : FALSE);
    EXPECT_EQ(task.TaskProgress()->GetJSWStyle(), c.fast ? -1 : c.copies);
  }
}

// A landscape area larger than the paper both ways, with an output size
// other than the paper's width, sends the custom size turned.
TEST_F(CopyTaskTest, ALandscapeAreaLargerThanThePaperTurnsTheOutputSize) {
  const struct {
    const char* what;
    AIO_SCAN_AREA area;
    float outputWidth;
    bool swapped;
  } cases[] = {
      {"landscape, larger both ways", {0, 0, 11.5f, 8.5f, 0}, 8, true},
      {"output as wide as the paper", {0, 0, 11.5f, 8.5f, 0}, 8.5f, false},
      {"portrait", {0, 0, 8.5f, 11.5f, 0}, 8, false},
      {"too narrow for the paper's height", {0, 0, 10, 8.5f, 0}, 8, false},
      {"too low for the paper's width", {0, 0, 11.5f, 8, 0}, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver::NarrowDriverDevmode devmode = ourDevmode(-2);
    CopyTask task;
    Copy copy;
    copy.layout.layoutKind = AIO_LAYOUT_FIT_TO_SIZE;
    copy.layout.outputWidth = c.outputWidth;
    copy.layout.outputHeight = 10;
    copy.layout.paperWidth = 8.5f;
    copy.layout.paperHeight = 11;
    copy.area = c.area;
    setUp(task, copy, devmode);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.CheckFitToSizeDimensionsSwap(), c.swapped ? 1 : 0);
    EXPECT_EQ(task.SendInfo()->GetPrintSizeMode(), SC_PRINT_CUSTOMSIZE);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomWidth(), c.swapped ? 10 : c.outputWidth);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomHeight(), c.swapped ? c.outputWidth : 10);
  }
}

// Without an area the task scans the bed, finds the sheet with the
// tolerance (128, or the advanced settings' own) and copies it.
TEST_F(CopyTaskTest, WithoutAnAreaTheSheetOnTheGlassIsFoundAndCopied) {
  const struct {
    const char* what;
    bool advanced;
    bool found;
    int tolerance;
  } cases[] = {{"default tolerance", false, true, 128},
               {"advanced tolerance", true, true, 60},
               {"no sheet found: the whole page", false, false, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scan->reset();
    scan->acquireCodes = {0};
    scan->cropCode = c.found ? 0 : -1;
    scan->cropRect = RECT{10, 20, 60, 90};
    AIO_ADV_SCAN_SETTINGS advanced{};
    advanced.nSize = sizeof advanced;
    advanced.nColorIntent = 2;
    advanced.nResolution = advanced.nResolution2 = 150;
    advanced.bAutoCrop = 1;
    advanced.nAutoCropTolerance = 60;
    advanced.area = kWholeBed;
    driver::NarrowDriverDevmode devmode = ourDevmode(-1);
    CopyTask task;
    Copy copy;
    copy.layout.layoutKind = AIO_LAYOUT_FIT_TO_PAGE;
    setUp(task, copy, devmode);
    if (c.advanced) task.SetAdvancedSettingsRecord(&advanced);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    const std::vector<std::string> calls = scan->recorded();
    const auto acquired = std::find(calls.begin(), calls.end(), "AcquireImage");
    const auto cropped = std::find(calls.begin(), calls.end(), "GetCropRect");
    EXPECT_EQ(scan->cropTolerances, std::vector<int>{c.tolerance});
    const auto sent = std::find(calls.begin(), calls.end(), "SendImage");
    ASSERT_NE(acquired, calls.end());
    ASSERT_NE(cropped, calls.end());
    ASSERT_NE(sent, calls.end());
    EXPECT_LT(acquired, cropped);
    EXPECT_LT(cropped, sent);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].destination, DDS_COPY);
    EXPECT_TRUE(scan->sends[0].devmode);
    EXPECT_EQ(task.ImageInfo()->GetAutoCrop(), -1000);  // the task crops, not the scan core
    EXPECT_EQ(result.GetHResult(), 0);
  }
}

// With a chosen area the scan core scans, processes and prints in one call.
TEST_F(CopyTaskTest, AChosenAreaIsScannedAndPrintedInOneCall) {
  driver::NarrowDriverDevmode devmode = ourDevmode(-1);
  CopyTask task;
  Copy copy;
  copy.layout.layoutKind = AIO_LAYOUT_PERCENTAGE;
  copy.layout.percentage = 50;
  copy.layout.position = AIO_POSITION_CENTER;
  copy.area = kWindow;
  setUp(task, copy, devmode);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  const std::vector<std::string> calls = scan->recorded();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AcquireImage"), 0);
  ASSERT_EQ(scan->sends.size(), 1u);
  const auto& sent = scan->sends[0];
  EXPECT_EQ(sent.destination, DDS_COPY);
  EXPECT_EQ(sent.printSizeMode, SC_PRINT_PERCENTAGE);
  EXPECT_EQ(sent.printPercent, 50);
  EXPECT_EQ(sent.position, SC_PRINT_CENTER_CENTER);
  EXPECT_EQ(sent.xDpi, 75);  // draft's 150 at half size
  EXPECT_FLOAT_EQ(sent.x, 1);
  EXPECT_FLOAT_EQ(sent.width, 4);
  EXPECT_TRUE(sent.devmode);
}

TEST_F(CopyTaskTest, APosterOnBorderlessPaperPrintsOnTheOrdinaryOne) {
  const struct { SHORT given, printed; } cases[] = {{296, 1}, {297, 9}, {1, 1}, {9, 9}};
  for (const auto& c : cases) {
    driver::NarrowDriverDevmode devmode = ourDevmode(-2);
    devmode.pub.dmPaperSize = c.given;
    CopyTask task;
    Copy copy;
    copy.layout.layoutKind = AIO_LAYOUT_POSTER;
    copy.layout.posterSize = 3;
    copy.area = kWindow;
    setUp(task, copy, devmode);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.TaskProgress()->GetTotalPages(), 9);
    task.AdjustBorderlessPaper();
    EXPECT_EQ(devmode.pub.dmPaperSize, c.printed) << c.given;
  }
}

// The page was scanned but its print failed while the device answers
// ready: the copy failed.
TEST_F(CopyTaskTest, APrintThatFailsAfterTheScanIsAFailureWhateverTheDeviceSays) {
  scan->acquireCodes = {0};
  scan->sendCodes = {SC_ERROR_DEVICE_LOST};
  driver::NarrowDriverDevmode devmode = ourDevmode(-2);
  CopyTask task;
  Copy copy;
  copy.layout.layoutKind = AIO_LAYOUT_FIT_TO_PAGE;
  setUp(task, copy, devmode);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
}

// A scan that fails is told and never counts as a page.
TEST_F(CopyTaskTest, AScanThatFailsEndsTheCopyWithoutAPrint) {
  scan->acquireCodes = {SC_ERROR_DEVICE};
  driver::NarrowDriverDevmode devmode = ourDevmode(-2);
  CopyTask task;
  Copy copy;
  copy.layout.layoutKind = AIO_LAYOUT_FIT_TO_PAGE;
  setUp(task, copy, devmode);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE);
  EXPECT_TRUE(scan->sends.empty());
}

// Every sheet of the feeder is scanned, kept in a temporary file of its
// own and printed in one job of all of them; the files go with the task.
// A page that cannot be scanned ends the copy before anything prints.
TEST_F(CopyTaskTest, TheFeedersPagesPrintAsOneJobAndTheirFilesAreDeletedWithTheTask) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", 1)});
  const struct {
    const char* what;
    int sheets;
    std::deque<int> acquired;
    int answer;
    std::size_t pages;  // printed in the one job; 0: no job
  } cases[] = {{"three sheets", 3, {0}, AIO_TASK_SUCCESS, 3},
               {"one sheet", 1, {0}, AIO_TASK_SUCCESS, 1},
               {"the second sheet fails", 3, {0, SC_ERROR_DEVICE}, AIO_TASK_FAILURE, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scan->reset();
    scan->feederSheets = c.sheets;
    scan->acquireCodes = c.acquired;
    driver::NarrowDriverDevmode devmode = ourDevmode(-2);
    devmode.pub.dmCopies = 2;
    std::vector<std::string> pages;
    const std::set<std::string> before = temporaryFiles();
    {
      CopyTask task;
      Copy copy;
      copy.layout.layoutKind = AIO_LAYOUT_FIT_TO_PAGE;
      setUp(task, copy, devmode);
      CAIOReturn result;
      EXPECT_EQ(task.DoTask(&result), c.answer);
      // The copy count is the feeder's: each sheet once.
      EXPECT_EQ(task.TaskProgress()->GetJSWStyle(), 0);
      if (c.pages == 0) {
        EXPECT_TRUE(scan->sends.empty());
      } else {
        ASSERT_EQ(scan->sends.size(), 1u);
        const auto& job = scan->sends[0];
        EXPECT_EQ(job.destination, DDS_PRINTER);
        EXPECT_EQ(job.printer, "USB001");
        EXPECT_TRUE(job.devmode);
        ASSERT_EQ(job.inFiles.size(), c.pages);
        for (const std::string& page : job.inFiles)
          EXPECT_NE(GetFileAttributesA(page.c_str()), INVALID_FILE_ATTRIBUTES) << page;
        EXPECT_EQ(std::set<std::string>(job.inFiles.begin(), job.inFiles.end()).size(), c.pages);
        EXPECT_EQ(scan->cropTolerances, std::vector<int>(c.pages, 128));
        pages = job.inFiles;
      }
    }
    for (const std::string& page : pages) EXPECT_EQ(GetFileAttributesA(page.c_str()), INVALID_FILE_ATTRIBUTES) << page;
    // Printed or not, no page stays behind.
    EXPECT_EQ(temporaryFiles(), before);
  }
}

}  // namespace
