// The print task against the scan core's double: a file or a DIB with the
// layout settings, the colour class into the image record, the landscape
// swap of the output size by the picture's size, and the failures: nothing
// to print, no printer, a print error.
#include "center/tasks/PrintTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::testing::ScanCoreScript;

// Paper 1 is DMPAPER_LETTER, which agrees with the 8.5 x 11 paper the tests pass. As a DEVMODE
// requires, dmSize covers the public part alone and dmDriverExtra counts the private bytes behind
// it.
driver::NarrowDriverDevmode printDevmode() {
  driver::NarrowDriverDevmode devmode{};
  devmode.pub.dmSize = sizeof(DEVMODEA);
  devmode.pub.dmDriverExtra = driver::kPrivateSize;
  devmode.pub.dmPaperSize = 1;
  devmode.pub.dmCopies = 1;
  devmode.dmPrivateSignature = driver::kPrivateSignature;
  return devmode;
}

// The task gets a pointer to the test's own structure, not a copy, and writes its choices into it.
// The structure must therefore outlive the run, and tests can read the paper and the job option
// from it afterwards.
DEVMODEA* givenDevmode(driver::NarrowDriverDevmode& devmode) { return reinterpret_cast<DEVMODEA*>(&devmode); }

// Fixes what the callers don't vary: position 2, 50 percent, output height 6, paper 8.5 x 11,
// brightness 10, and keepPaperSize 1, so the person's paper stays.
void printFile(PrintTask& task, int colorClass, int layoutKind, float outputWidth, const char* path,
               driver::NarrowDriverDevmode& devmode, const char* printer = "Office Printer") {
  task.SetTaskParams(colorClass, layoutKind, 2, 50, outputWidth, 6, 8.5f, 11, 0, 0, 0, 0, 0, 0, 1, CString(path), 10,
                     givenDevmode(devmode), printer);
}

// A printer whose driver is the layer's double, which lies in the folder
// above this program's.
bool installDoublePrinter(const std::string& name, const std::vector<ui::testing::DoublePaper>& papers) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string library = program;
  // Cuts the program's name but keeps the last backslash, so a program in C:\out\tests gives
  // C:\out\tests\..\pnqttdrv.dll.
  library = library.substr(0, library.find_last_of('\\') + 1) + "..\\pnqttdrv.dll";
  std::string driverName = "PNQT Tasks Double Driver";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = driverName.data();
  driver.pDriverPath = library.data();
  driver.pConfigFile = library.data();
  // The driver goes in first because AddPrinterA finds it by the name in pDriverName.
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  std::string printer = name;
  std::string port = "LPT1:";
  PRINTER_INFO_2A info{};
  info.pPrinterName = printer.data();
  info.pPortName = port.data();
  info.pDriverName = driverName.data();
  HANDLE handle = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!handle) return false;
  // This gives back the handle only; the printer itself stays installed for the task to open by
  // name.
  ClosePrinter(handle);
  return ui::testing::SetDoublePapers(name, papers, 600, 600);
}

// The script is shared with the scan core's double, so it is reset on both sides of a test: sends
// or scripted codes left by one test would otherwise show up in the next.
class PrintTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
  }
  void TearDown() override { scan->reset(); }
  ScanCoreScript* scan = nullptr;
};

TEST_F(PrintTaskTest, TheFactoryMakesAPrintTaskThatPrintsInColour) {
  CAIOTask handle(AIO_TASK_PRINT);
  // The cast gives null for a task of another class, so the assertion below proves the type the
  // factory chose, not merely that it made something.
  auto* task = dynamic_cast<PrintTask*>(handle.operator->());
  ASSERT_NE(task, nullptr);
  // No parameters have been set here, so 2 is the class a new task starts with, the one that
  // prints as SC_COLOR_RGB in the next test.
  EXPECT_EQ(task->ColorClass(), 2);
}

TEST_F(PrintTaskTest, AFileIsPrintedWithTheLayoutAndTheColourClass) {
  const struct {
    // Class 7 stands for a value outside 0 to 2: it must print in colour instead of failing.
    int colorClass, mode;
  } cases[] = {{0, SC_COLOR_THRESHOLD}, {1, SC_COLOR_GRAYSCALE}, {2, SC_COLOR_RGB}, {7, SC_COLOR_RGB}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorClass);
    scan->reset();
    driver::NarrowDriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, c.colorClass, AIO_LAYOUT_PERCENTAGE, 4, "C:\\photo.bmp", devmode);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    const auto& sent = scan->sends[0];
    EXPECT_EQ(sent.destination, DDS_PRINTER);
    EXPECT_EQ(sent.printer, "Office Printer");
    EXPECT_EQ(sent.printSizeMode, SC_PRINT_PERCENTAGE);
    EXPECT_EQ(sent.printPercent, 50);
    // Position 2 from printFile becomes the centre of the page; the DIB test below passes 1 and
    // gets the top left.
    EXPECT_EQ(sent.position, SC_PRINT_CENTER_CENTER);
    EXPECT_EQ(sent.colorMode, c.mode);
    EXPECT_TRUE(sent.devmode);
    // This test doesn't create the picture, so it checks that the path is handed on, not that a
    // file is read.
    EXPECT_STREQ(task.SendInfo()->GetInFile(), "C:\\photo.bmp");
    EXPECT_EQ(task.ImageInfo()->GetBrightness(), 10);
    if (c.colorClass == 0) {  // the device's
      EXPECT_EQ(sent.threshold, 120);
    }
  }
}

TEST_F(PrintTaskTest, ADibIsPrintedAndFreedWithTheTask) {
  driver::NarrowDriverDevmode devmode = printDevmode();
  // The result record is declared outside the block so that the task, with the DIB it owns, is
  // destroyed before the sends are checked. The script keeps its own record of the send, which is
  // still readable then.
  CAIOReturn result;
  {
    PrintTask task;
    task.SetTaskParams(2, AIO_LAYOUT_FIT_TO_PAGE, 1, 100, 0, 0, 8.5f, 11, 0, 0, 0, 0, 0, 0, 1, 0, givenDevmode(devmode),
                       center::testing::makeDib(20, 10, 100), "Office Printer");
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  ASSERT_EQ(scan->sends.size(), 1u);
  EXPECT_TRUE(scan->sends[0].image);
  EXPECT_EQ(scan->sends[0].position, SC_PRINT_TOP_LEFT);
}

// The output size is turned for a landscape picture larger than the paper
// both ways when the output is not as wide as the paper (paper 8.5 x 11).
TEST_F(PrintTaskTest, ALandscapePictureLargerThanThePaperTurnsTheOutputSize) {
  ASSERT_TRUE(center::testing::writeBmp("C:\\wide.bmp", center::testing::makeDib(120, 90, 10)));    // 12 x 9
  ASSERT_TRUE(center::testing::writeBmp("C:\\narrow.bmp", center::testing::makeDib(100, 80, 10)));  // 10 x 8
  // Long side against long side, 12 x 9 exceeds 11 x 8.5 and turns, while 10 x 8 does not. An
  // output width of 8.5 equals the paper's and stops the turn, and a file that is not there has no
  // size to compare.
  const struct {
    const char* path;
    float outputWidth;
    int swapped;
  } cases[] = {{"C:\\wide.bmp", 8, 1}, {"C:\\narrow.bmp", 8, 0}, {"C:\\wide.bmp", 8.5f, 0}, {"C:\\none.bmp", 8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.outputWidth));
    driver::NarrowDriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, AIO_LAYOUT_FIT_TO_SIZE_CLIP, c.outputWidth, c.path, devmode);
    EXPECT_EQ(task.CheckFitToSizeDimensionsSwap(), c.swapped);
    // The check was already called once above, and translating must still end with a single turn:
    // 8 x 6 becomes 6 x 8 and isn't turned back.
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.SendInfo()->GetPrintSizeMode(), SC_PRINT_CUSTOMSIZE_CLIP);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomWidth(), c.swapped ? 6 : c.outputWidth);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomHeight(), c.swapped ? c.outputWidth : 6);
  }
}

TEST_F(PrintTaskTest, NothingToPrintOrNoPrinterFailsTheSettingsAndAPrintErrorFailsTheRun) {
  {
    driver::NarrowDriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, 1, 4, "", devmode);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  }
  {
    driver::NarrowDriverDevmode devmode = printDevmode();
    PrintTask task;
    printFile(task, 2, 1, 4, "C:\\photo.bmp", devmode, "");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  }
  // Both failures come before the scan core is reached, so nothing may have been sent. A send here
  // would mean that the settings were checked too late.
  EXPECT_TRUE(scan->sends.empty());
  // Scripts the answer to the next send. The two runs above never get as far as sending, so only
  // the last task meets this error.
  scan->sendCodes = {SC_ERROR_SEND};
  driver::NarrowDriverDevmode devmode = printDevmode();
  PrintTask task;
  printFile(task, 2, 1, 4, "C:\\photo.bmp", devmode);
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  // The task's return value says only that the run failed; the scan core's own code has to come
  // through the result record.
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
}

// Each layout with a file and with a DIB: the send record's size mode,
// percentage and custom size, and the driver's job option (poster 2 x 2,
// four pages a sheet).
TEST_F(PrintTaskTest, AFileAndADibPrintUnderEachLayout) {
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", center::testing::makeDib(40, 30, 10)));
  // Every run is given 50 percent, output 4 x 6, poster size 2 and four pages a sheet, so a row
  // also shows what its layout ignores: only the percentage layout sends 50, and the job option
  // stays 0 unless the layout is poster or pages per sheet. Kind 0 matches no layout and prints at
  // 100 percent.
  const struct {
    int kind;
    int mode, percentage;
    float width, height;
    LONG jobOption;
  } layouts[] = {
      {AIO_LAYOUT_PERCENTAGE, SC_PRINT_PERCENTAGE, 50, 0, 0, 0},
      {AIO_LAYOUT_FIT_TO_PAGE, SC_PRINT_DEFAULT, 100, 8.5f, 11, 0},
      {AIO_LAYOUT_FIT_TO_SIZE, SC_PRINT_CUSTOMSIZE, 100, 4, 6, 0},
      {AIO_LAYOUT_FIT_TO_SIZE_CLIP, SC_PRINT_CUSTOMSIZE_CLIP, 100, 4, 6, 0},
      {AIO_LAYOUT_POSTER, SC_PRINT_DEFAULT, 100, 8.5f, 11, 4},
      {AIO_LAYOUT_PAGES_PER_SHEET, SC_PRINT_DEFAULT, 100, 8.5f, 11, 1},
      {0, SC_PRINT_PERCENTAGE, 100, 8.5f, 11, 0},
  };
  for (const auto& l : layouts) {
    for (const bool dib : {false, true}) {
      SCOPED_TRACE(std::to_string(l.kind) + (dib ? " DIB" : " file"));
      scan->reset();
      driver::NarrowDriverDevmode devmode = printDevmode();
      PrintTask task;
      // The task takes the DIB over, so each run makes a new one; a handle shared between runs
      // would be used after the first task freed it.
      if (dib)
        task.SetTaskParams(2, l.kind, 1, 50, 4, 6, 8.5f, 11, 0, 0, 2, 0, 4, 0, 1, 0, givenDevmode(devmode),
                           center::testing::makeDib(40, 30, 10), "Office Printer");
      else
        task.SetTaskParams(2, l.kind, 1, 50, 4, 6, 8.5f, 11, 0, 0, 2, 0, 4, 0, 1, CString("C:\\photo.bmp"), 0,
                           givenDevmode(devmode), "Office Printer");
      CAIOReturn result;
      ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
      ASSERT_EQ(scan->sends.size(), 1u);
      const auto& sent = scan->sends[0];
      EXPECT_EQ(sent.destination, DDS_PRINTER);
      EXPECT_EQ(sent.image, dib);
      // A send has one source: with a DIB the file name must stay empty.
      EXPECT_EQ(sent.inFile, dib ? "" : "C:\\photo.bmp");
      EXPECT_EQ(sent.printSizeMode, l.mode);
      EXPECT_EQ(sent.printPercent, l.percentage);
      // The size is compared for the custom modes only; the width and height in the other rows are
      // not checked.
      if (l.mode == SC_PRINT_CUSTOMSIZE || l.mode == SC_PRINT_CUSTOMSIZE_CLIP) {
        EXPECT_FLOAT_EQ(sent.customWidth, l.width);
        EXPECT_FLOAT_EQ(sent.customHeight, l.height);
      }
      EXPECT_EQ(devmode.tz.dmJFOption, l.jobOption);
      if (l.kind == AIO_LAYOUT_POSTER) {
        EXPECT_EQ(devmode.tz.dmPosterRows, 2);
      }
      if (l.kind == AIO_LAYOUT_PAGES_PER_SHEET) {
        EXPECT_EQ(devmode.tz.dmNupPages, 4);
      }
    }
  }
}

// The paper a print takes on an edition that prints borderless letter: the
// person's paper kept when asked; fit to page takes the borderless form of
// the paper; a percentage of a picture file, or an output size, that
// reaches the letter paper's margins (1/8 inch) takes it too; a DIB at a
// percentage has no size to compare and keeps its paper.
TEST_F(PrintTaskTest, TheBorderlessPaperRulesChooseThePaper) {
  // At 600 dots an inch, 5100 x 6600 is 8.5 x 11 inches and a margin of 75 is 1/8 inch, which
  // leaves 5100 - 2 * 75 = 4950 by 6450 to print on. Paper 296 is the same sheet with no margins.
  const std::vector<ui::testing::DoublePaper> papers = {{1, 0, 5100, 6600, 75, 75, 4950, 6450},
                                                        {296, 0, 5100, 6600, 0, 0, 5100, 6600}};
  ASSERT_TRUE(installDoublePrinter("Letter Printer", papers));
  ui::testing::OptionLibrary edition(
      "pnqtjswr.dll", {ui::testing::number("IDO_AIOBORDERLESS", 1), ui::testing::number("IDO_E2ES_LETTER", 1)});
  HGLOBAL picture = center::testing::makeDib(400, 600, 100);  // 4 x 6 inches
  ASSERT_TRUE(center::testing::writeBmp("C:\\four-by-six.bmp", picture));
  GlobalFree(picture);
  // The 4 x 6 picture at 200 percent is 8 x 12 inches: 8 fits the 8.25 inches between the side
  // margins, but 12 passes the 10.75 between top and bottom, so paper 296 is taken. At 100 percent
  // both sides fit and paper 1 stays.
  const struct {
    const char* what;
    int keep, kind, percentage;
    float outputWidth, outputHeight;
    bool dib;
    SHORT paper;
  } cases[] = {
      {"kept, fit to page", 1, AIO_LAYOUT_FIT_TO_PAGE, 100, 0, 0, false, 1},
      {"kept, 200 percent", 1, AIO_LAYOUT_PERCENTAGE, 200, 0, 0, false, 1},
      {"fit to page", 0, AIO_LAYOUT_FIT_TO_PAGE, 100, 0, 0, false, 296},
      {"fit to page, a DIB", 0, AIO_LAYOUT_FIT_TO_PAGE, 100, 0, 0, true, 296},
      {"4 x 6 at 100 percent", 0, AIO_LAYOUT_PERCENTAGE, 100, 0, 0, false, 1},
      {"4 x 6 at 200 percent", 0, AIO_LAYOUT_PERCENTAGE, 200, 0, 0, false, 296},
      {"a DIB at 200 percent", 0, AIO_LAYOUT_PERCENTAGE, 200, 0, 0, true, 1},
      {"fit to 4 x 6", 0, AIO_LAYOUT_FIT_TO_SIZE, 100, 4, 6, false, 1},
      {"fit to 8.5 x 11", 0, AIO_LAYOUT_FIT_TO_SIZE, 100, 8.5f, 11, false, 296},
      {"clipped to 8.5 x 11, a DIB", 0, AIO_LAYOUT_FIT_TO_SIZE_CLIP, 100, 8.5f, 11, true, 296},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scan->reset();
    // A new devmode for each case, because the task writes the paper it chose into it; a reused
    // one would start the next case on paper 296.
    driver::NarrowDriverDevmode devmode = printDevmode();
    PrintTask task;
    if (c.dib)
      task.SetTaskParams(2, c.kind, 1, c.percentage, c.outputWidth, c.outputHeight, 8.5f, 11, 0, 0, 0, 0, 0, 0, c.keep,
                         0, givenDevmode(devmode), center::testing::makeDib(400, 600, 100), "Letter Printer");
    else
      task.SetTaskParams(2, c.kind, 1, c.percentage, c.outputWidth, c.outputHeight, 8.5f, 11, 0, 0, 0, 0, 0, 0, c.keep,
                         CString("C:\\four-by-six.bmp"), 0, givenDevmode(devmode), "Letter Printer");
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->sends.size(), 1u);
    EXPECT_EQ(scan->sends[0].devPaper, c.paper);
    // The choice has to reach both places: the paper seen by the send and the caller's devmode.
    EXPECT_EQ(devmode.pub.dmPaperSize, c.paper);
  }
}

}  // namespace
