// The template copy against the scan core's and the task dialogs' doubles:
// the glass scanned into the picture file of the first album page, the page
// rendered with it and printed, the picture deleted; the scan resolution,
// the printer choice by the devmode's copy count, the borderless paper, the
// page that names no picture, the page that cannot be rendered, and a named
// file outside the temporary folder that is never scanned over.
#include "center/tasks/TemplateCopyTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskTest.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "driver/common/DriverDevmode.h"
#include "platform/commdlg/commdlg.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using center::util::testing::fileBytes;
using center::util::testing::newTemplate;
using center::util::testing::setPicture;
using center::util::testing::TemplateGuard;

constexpr AIO_SCAN_AREA kArea{1, 1, 4, 3, 0};

// Beside the 3D tasks' tests in one batch: names of their own.
std::string userTemporaryFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  return folder;
}

bool isOnDisk(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class TemplateCopyTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    devmode.pub.dmSize = sizeof(DEVMODEA);
    devmode.pub.dmDriverExtra = driver::kPrivateSize;
    devmode.pub.dmPaperSize = 1;
    devmode.dmPrivateSignature = driver::kPrivateSignature;
    cutOut = userTemporaryFolder() + "CutOut1.bmp";
    ASSERT_TRUE(writePhoto(cutOut));
  }
  void TearDown() override { scan->reset(); }

  static bool writePhoto(const std::string& path) {
    HGLOBAL photo = center::testing::makePhotoDib(80, 60, 100);
    const bool written = center::testing::writeBmp(path, photo);
    GlobalFree(photo);
    return written;
  }
  // A page of 60 x 40 millimetres whose first frame shows `path`; `frames`
  // frames in all, the others without a picture path unless `named`.
  QZVTemplate* page(const std::string& path, int frames = 1, bool named = true, float width = 60) {
    QZVTemplate* t = newTemplate(width, 40, frames);
    guards.emplace_back(new TemplateGuard{t});
    setPicture(t->lpTemplateItemArray[0], path.c_str(), 0, FRECT{0, 0, 80, 60}, FRECT{5, 5, 45, 35});
    for (int i = 1; named && i < frames; ++i)
      setPicture(t->lpTemplateItemArray[i], path.c_str(), 0, FRECT{0, 0, 80, 60}, FRECT{50, 5, 58, 35});
    list.Add(t);
    return t;
  }
  void setUp(CAIOBaseTask& task, int resolution = 0, DEVMODEA* chosen = nullptr) {
    task.SetTaskParams(&list, chosen ? chosen : reinterpret_cast<DEVMODEA*>(&devmode), kArea, resolution, 10,
                       AIO_SCAN_COLOR_PHOTO, 2, "USB001");
  }

  driver::NarrowDriverDevmode devmode{};
  std::string cutOut;
  CFilledTemplateList list;
  std::vector<std::unique_ptr<TemplateGuard>> guards;
};

TEST_F(TemplateCopyTest, TheGlassIsScannedIntoTheCutOutThePageIsPrintedAndThePictureDeleted) {
  CAIOTask handle(AIO_TASK_TEMPLATE_COPY);
  ASSERT_NE(dynamic_cast<CTemplateCopyTask*>(handle.operator->()), nullptr);
  page(cutOut);
  setUp(*handle.operator->());
  CAIOReturn result;
  ASSERT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 2u);
  const center::testing::ScanSnapshot& scanned = scan->sends[0];
  EXPECT_EQ(scanned.destination, DDS_FILE);
  EXPECT_EQ(scanned.outFile, cutOut);
  EXPECT_FALSE(scanned.doOcr);
  EXPECT_EQ(scanned.device, "USB001");
  EXPECT_FLOAT_EQ(scanned.x, kArea.left);
  EXPECT_FLOAT_EQ(scanned.width, kArea.width);
  EXPECT_FALSE(scanned.image);
  const center::testing::ScanSnapshot& printed = scan->sends[1];
  EXPECT_EQ(printed.destination, DDS_PRINTER);
  EXPECT_EQ(printed.printer, "USB001");
  EXPECT_EQ(printed.printSizeMode, SC_PRINT_PERCENTAGE);
  EXPECT_EQ(printed.printPercent, 100);
  EXPECT_TRUE(printed.devmode);
  EXPECT_TRUE(printed.image);
  EXPECT_EQ(std::string(result.GetFilePath()), cutOut);
  EXPECT_FALSE(isOnDisk(cutOut));
}

TEST_F(TemplateCopyTest, TheResolutionGivenReplacesTheScanUsesOne) {
  const struct { int given, scanned; } cases[] = {{0, 150}, {-20, 150}, {600, 600}, {75, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    scan->reset();
    ASSERT_TRUE(writePhoto(cutOut));
    list.RemoveAll();
    page(cutOut);
    CTemplateCopyTask task;
    setUp(task, c.given);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    ASSERT_FALSE(scan->sends.empty());
    EXPECT_EQ(scan->sends[0].xDpi, c.scanned);
    EXPECT_EQ(scan->sends[0].yDpi, c.scanned);
  }
}

TEST_F(TemplateCopyTest, ATemplateForBorderlessPrintingTakesThePapersBorderlessCode) {
  ui::testing::OptionLibrary edition(
      "pnqtjswr.dll", {ui::testing::number("IDO_AIOBORDERLESS", 1), ui::testing::number("IDO_E2ES_LETTER", 1)});
  for (const int borderless : {1, 0}) {
    SCOPED_TRACE(borderless);
    scan->reset();
    ASSERT_TRUE(writePhoto(cutOut));
    list.RemoveAll();
    page(cutOut)->iBorderless = borderless;
    devmode.pub.dmPaperSize = 1;
    CTemplateCopyTask task;
    setUp(task);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    const short paper = borderless ? 296 : 1;
    EXPECT_EQ(devmode.pub.dmPaperSize, paper);
    ASSERT_EQ(scan->sends.size(), 2u);
    EXPECT_EQ(scan->sends[1].devPaper, paper);
  }
}

// A frame without a picture: the scan keeps the record's out file (none),
// nothing is printed or deleted; after a good run, the task's next run of
// such a page scans into no file and never onto the printer.
TEST_F(TemplateCopyTest, APageWithAFrameWithoutPicturePrintsNothingAndDeletesNothing) {
  page(cutOut, 2, false);
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].outFile, "");
  EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
  EXPECT_TRUE(isOnDisk(cutOut));

  CFilledTemplateList complete;
  QZVTemplate* named = newTemplate(60, 40, 1);
  guards.emplace_back(new TemplateGuard{named});
  setPicture(named->lpTemplateItemArray[0], cutOut.c_str(), 0, FRECT{0, 0, 80, 60}, FRECT{5, 5, 45, 35});
  complete.Add(named);
  CTemplateCopyTask again;
  again.SetTaskParams(&complete, reinterpret_cast<DEVMODEA*>(&devmode), kArea, 0, 0, AIO_SCAN_COLOR_PHOTO, 2, "USB001");
  CAIOReturn first;
  ASSERT_EQ(again.DoTask(&first), AIO_TASK_SUCCESS);
  ASSERT_TRUE(writePhoto(cutOut));
  complete.RemoveAll();
  complete.Add(list.GetTemplateAt(0));
  scan->reset();
  CAIOReturn second;
  EXPECT_EQ(again.DoTask(&second), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
  EXPECT_EQ(scan->sends[0].outFile, "");
  EXPECT_TRUE(isOnDisk(cutOut));
}

// A caption is no picture frame left empty: the picture frame after it
// names the file scanned into, and the page is printed.
TEST_F(TemplateCopyTest, ACaptionBeforeThePictureFrameIsPassedOver) {
  QZVTemplate* t = page(cutOut, 2);
  std::swap(t->lpTemplateItemArray[0], t->lpTemplateItemArray[1]);
  TemplateItem& caption = t->lpTemplateItemArray[0];
  std::free(caption.lpPathStr);
  caption.lpPathStr = nullptr;
  caption.iszPathStr = 0;
  caption.dwType = kTemplateItemText;
  center::util::testing::setText(caption, "Our summer");
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(scan->sends[0].outFile, cutOut);
  EXPECT_TRUE(scan->sends[1].image);
  EXPECT_FALSE(isOnDisk(cutOut));
}

// The page of the album cannot be rendered (a template of no width): no
// print, a failure, and the scanned picture deleted all the same.
TEST_F(TemplateCopyTest, APageThatCannotBeRenderedIsAFailureAndItsPictureIsDeleted) {
  page(cutOut, 1, true, 0);
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(scan->sends.size(), 1u);
  EXPECT_FALSE(isOnDisk(cutOut));
}

TEST_F(TemplateCopyTest, WithoutADevmodeTheSettingsFailBeforeAnyScan) {
  page(cutOut);
  CTemplateCopyTask task;
  task.SetTaskParams(&list, nullptr, kArea, 0, 0, AIO_SCAN_COLOR_PHOTO, 2, "USB001");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  EXPECT_TRUE(scan->sends.empty());
  EXPECT_TRUE(isOnDisk(cutOut));
  EXPECT_EQ(task.DoTask(nullptr), AIO_TASK_NO_RESULT_RECORD);
}

TEST_F(TemplateCopyTest, AScanOrPrintThatFailsEndsTheRunWithItsResult) {
  const struct {
    const char* what;
    std::deque<int> codes;
    int answer;
    std::size_t sends;
    bool pictureLeft;
  } cases[] = {
      {"scan cancelled", {SC_ERROR_CANCELLED}, AIO_TASK_FAILURE, 1, true},
      {"print failed", {SC_OK, SC_ERROR_SEND}, AIO_TASK_FAILURE, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scan->reset();
    scan->sendCodes = c.codes;
    ASSERT_TRUE(writePhoto(cutOut));
    list.RemoveAll();
    page(cutOut);
    CTemplateCopyTask task;
    setUp(task);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.answer);
    EXPECT_EQ(scan->sends.size(), c.sends);
    EXPECT_EQ(result.GetHResult(), c.codes.back());
    EXPECT_EQ(isOnDisk(cutOut), c.pictureLeft);
  }
}

// A picture named outside the temporary folder is the person's: the scan
// goes to a new temporary file of its type, which is printed and removed,
// and the named file stays as it was.
TEST_F(TemplateCopyTest, APictureOutsideTheTemporaryFolderIsNeverScannedOverNorDeleted) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr));
  const std::string mine = "C:\\Photos\\mine.bmp";
  ASSERT_TRUE(writePhoto(mine));
  const std::vector<char> before = fileBytes(mine);
  page(mine, 2);
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 2u);
  const std::string scanned = scan->sends[0].outFile;
  EXPECT_NE(scanned, mine);
  EXPECT_TRUE(CTemplateCopyTask::IsTemporaryFile(scanned.c_str())) << scanned;
  EXPECT_EQ(scanned.substr(scanned.size() - 4), ".bmp");
  EXPECT_FALSE(isOnDisk(scanned));
  EXPECT_TRUE(scan->sends[1].image);
  EXPECT_EQ(fileBytes(mine), before);
  // The caller's page still names its own file.
  EXPECT_EQ(std::string(list.GetTemplateAt(0)->lpTemplateItemArray[1].lpPathStr), mine);

  // A scan that fails leaves no temporary file either.
  scan->reset();
  scan->sendCodes = {SC_ERROR_CANCELLED};
  CAIOReturn failed;
  EXPECT_NE(task.DoTask(&failed), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_FALSE(isOnDisk(scan->sends[0].outFile));
  EXPECT_EQ(fileBytes(mine), before);
}

TEST(TemplateCopyPathTest, OnlyAFileDirectlyInTheTemporaryFolderIsTheCentersCutOut) {
  const std::string temporary = userTemporaryFolder();
  std::string lower = temporary;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  const struct {
    std::string path;
    bool cutOut;
  } cases[] = {
      {temporary + "CutOut1.bmp", true},
      {lower + "cutout1.jpg", true},
      {temporary + "Sub\\CutOut1.bmp", false},
      {temporary + "..\\CutOut1.bmp", false},
      {temporary + "a/../../CutOut1.bmp", false},
      {temporary + "..", false},
      {temporary, false},
      {"C:\\Photos\\CutOut1.bmp", false},
      {"CutOut1.bmp", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CTemplateCopyTask::IsTemporaryFile(c.path.c_str()), c.cutOut) << c.path;
}

class TemplateCopyPrinterTest : public TemplateCopyTest {
 protected:
  void SetUp() override {
    TemplateCopyTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(center::testing::installConfigLibrary());
    ASSERT_TRUE(center::testing::addPrinter("Office A", center::testing::kProductName));
    ASSERT_TRUE(center::testing::addPrinter("Office B", center::testing::kProductName));
    ASSERT_TRUE(SetDefaultPrinterA("Office B"));
    page(cutOut);
  }
};

TEST_F(TemplateCopyPrinterTest, NoCopiesInTheDevmodeTakeTheDefaultPrinterWithoutADialog) {
  devmode.pub.dmCopies = 0;
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(scan->sends[0].device, "USB001");
  EXPECT_EQ(scan->sends[1].printer, "Office B");
}

TEST_F(TemplateCopyPrinterTest, OneCopyInTheDevmodeShowsThePrintDialog) {
  devmode.pub.dmCopies = 1;
  CTemplateCopyTask task;
  setUp(task);
  CAIOReturn result;
  const int answer = platform::user::testing::shownWhileDriven<int>(
      [&] { return task.DoTask(&result); },
      [](platform::user::testing::UiDriver& ui) {
        HWND dialog = ui.waitFor(platform::user::testing::Query::ofText("Print"));
        ASSERT_NE(dialog, nullptr);
        ui.selectText(ui.child(dialog, cmb4), "Office A");
        ui.click(ui.child(dialog, IDOK));
      });
  ASSERT_EQ(answer, AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(scan->sends[1].printer, "Office A");
}

}  // namespace
